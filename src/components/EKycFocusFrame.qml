// The mark of the control that holds the keyboard focus: a green ring on the control's bounds,
// drawn above everything in it. Every focusable control of the module shows the same mark, and only
// for focus the keyboard gave, so a tap never makes one appear.
//
// The owner puts it inside the control it marks (never straight in a layout, which would place
// it) and says when it shows:
//
//     EKycFocusFrame { shown: button.visualFocus }   // a Qt Quick Controls control
//     EKycFocusFrame { shown: row.activeFocus }      // an item only Tab focuses (activeFocusOnTab)
//
// Object name: EKycFocusFrame
import QtQuick
import EKyc

Rectangle {
    // Whether the control holds the focus that the keyboard gave it.
    property bool shown
    // The corner radius of the control's own shape (half its width for a round one); the ring
    // follows it.
    property real controlRadius: 8
    // Just outside the bounds rather than on them: for a control with a green border of its own,
    // which a ring on it would only thicken. Only where no clipping view cuts it off.
    property bool outside

    objectName: "EKycFocusFrame"
    anchors.fill: parent
    anchors.margins: outside ? -border.width : 0
    z: 1
    visible: shown
    radius: outside ? controlRadius + border.width : controlRadius
    color: "transparent"
    border.width: 2
    border.color: EKycKit.accentColor
    // A drawing, not a control: a screen reader has nothing to press or read here.
    Accessible.ignored: true
}
