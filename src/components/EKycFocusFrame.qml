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

    // A ring out of sight marks nothing, and Tab moves the focus, not the pages: each view that
    // holds the control scrolls, as little as it takes, to bring the ring in, innermost first.
    onShownChanged: {
        if (!shown)
            return;
        for (let view = parent; view; view = view.parent) {
            if (!(view instanceof Flickable))
                continue;
            const area = mapToItem(view.contentItem, 0, 0, width, height);
            view.contentX = scrolledTo(view.contentX, view.width, view.contentWidth, area.x, area.width);
            view.contentY = scrolledTo(view.contentY, view.height, view.contentHeight, area.y, area.height);
        }
    }

    // Where a view showing `size` of `extent` from `start` starts once [offset, offset + length)
    // is in it, with a little room around when there is some.
    function scrolledTo(start, size, extent, offset, length) {
        const room = 16;
        let to = start;
        if (offset < start)
            to = offset - room;
        else if (offset + length > start + size)
            to = Math.min(offset - room, offset + length + room - size);
        return Math.max(0, Math.min(to, extent - size));
    }
}
