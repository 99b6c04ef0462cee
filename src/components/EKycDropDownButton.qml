// A choice among `items` (EKycDropDownButtonModel values) that fills the rest of its row. It
// shows items[selectedIndex] and reports the `index` of the entry picked; it never changes
// `selectedIndex` itself, the owner stores the pick and redraws.
//
// A choice longer than the box goes on over more lines, and the box grows with it, so every
// choice reads whole at a phone's width.
//
// Object names: EKycDropDownButton.box, EKycDropDownButton.shown; the entries of the open list are
// EKycDropDownButton.entry0, .entry1, ... by position (they live in the window's overlay, so a
// path to them starts at the entry).
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import EKyc

Item {
    id: root

    // List of EKycDropDownButtonModel.
    property var items: []
    property int selectedIndex: -1
    // What a screen reader calls the choice (the caption above it); it reads the shown entry after it.
    property string accessibleName

    signal changed(int index)

    Layout.fillWidth: true
    implicitWidth: box.implicitWidth
    implicitHeight: box.implicitHeight

    ComboBox {
        id: box
        objectName: "EKycDropDownButton.box"
        anchors.fill: parent
        model: root.items
        currentIndex: root.selectedIndex
        displayText: root.selectedIndex >= 0 && root.selectedIndex < root.items.length
                     ? root.items[root.selectedIndex].name : ""
        font.family: EKycKit.mediumFamily
        font.pixelSize: 16
        // The shown choice starts where the text fields' text starts.
        leftPadding: 16
        rightPadding: 40
        topPadding: 12
        bottomPadding: 12
        implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding)
        Accessible.name: root.accessibleName
        onActivated: (position) => root.changed(root.items[position].index)

        contentItem: EKycMediumText {
            objectName: "EKycDropDownButton.shown"
            text: box.displayText
            fontSize: box.font.pixelSize
            verticalAlignment: Text.AlignVCenter
            // The box is named after the choice already.
            Accessible.ignored: true
        }
        indicator: Image {
            x: box.width - width - 12
            anchors.verticalCenter: parent.verticalCenter
            source: EKycKit.asset("assets/images/ic_arrow_down.png")
        }
        background: Rectangle {
            radius: 8
            color: "#F2F4F5"
            border.width: 1
            border.color: EKycKit.fieldBorderColor

            EKycFocusFrame {
                shown: box.visualFocus
            }
        }
        delegate: ItemDelegate {
            id: entry

            required property var modelData
            required property int index

            objectName: "EKycDropDownButton.entry" + index
            // Outer id from a delegate: resolves at run time; 6.4's qmllint cannot see it.
            width: box.width // qmllint disable unqualified
            highlighted: index === root.selectedIndex // qmllint disable unqualified
            Accessible.name: modelData.name
            contentItem: EKycMediumText {
                text: entry.modelData.name
                fontSize: 16
                color: entry.highlighted ? EKycKit.accentColor : EKycKit.textColor
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
