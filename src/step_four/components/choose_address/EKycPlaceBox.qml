// One box of a picker: the caption above it, the name shown with the drop-down arrow, and a tap
// that opens its list.
import QtQuick
import EKyc

// A plain column, so the box is exactly as tall as its name needs: a layout would stretch it to
// the tallest its name ever measured, while the form was still getting its width.
Column {
    id: root

    property string caption
    property string shownName
    property string boxName
    property bool tappable: true
    // The box beside this one, whose height this one keeps, so the pair stays level.
    property Item levelWith: null
    // The height this box's name needs.
    readonly property real neededHeight: Math.max(48, name.contentHeight + 24)

    signal tapped

    spacing: 8

    EKycMediumText {
        width: root.width
        text: root.caption
        fontSize: 14
        color: EKycKit.secondaryTextColor
    }
    Rectangle {
        objectName: root.boxName
        // Opens the list to choose from, as a drop-down does.
        Accessible.role: Accessible.ComboBox
        Accessible.name: root.caption
        Accessible.description: root.shownName
        Accessible.onPressAction: if (root.tappable) root.tapped()
        activeFocusOnTab: root.tappable
        Keys.onSpacePressed: root.tapped()
        width: root.width
        // A long name takes more lines rather than being cut short: half a phone's width holds
        // only a short district's name on one line.
        height: root.levelWith ? Math.max(root.neededHeight, (root.levelWith as EKycPlaceBox).neededHeight) : root.neededHeight
        radius: 8
        color: "#F2F4F5"
        border.width: 1
        border.color: EKycKit.fieldBorderColor

        EKycMediumText {
            id: name
            objectName: "EKycPlaceBox.name"
            anchors.left: parent.left
            anchors.right: arrow.left
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: root.shownName
            fontSize: 16
            wrapMode: Text.Wrap
        }
        Image {
            id: arrow
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            source: EKycKit.asset("assets/images/ic_arrow_down.png")
        }
        TapHandler {
            enabled: root.tappable
            onTapped: root.tapped()
        }
        // Only Tab focuses the box.
        EKycFocusFrame {
            shown: parent.activeFocus
        }
    }
}
