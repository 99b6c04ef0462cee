// A row of mutually exclusive choices (`items`: EKycCheckedButtonModel values), sharing the
// row's width. It marks items[selectedIndex] (none for -1) and reports the tapped choice; it
// never changes `selectedIndex` itself: the owner stores the choice and the row shows what the
// owner holds.
//
// Object names: EKycCheckedButtons.button0, .button1, ... by position.
import QtQuick
import QtQuick.Layouts
import EKyc

RowLayout {
    id: root

    property var items: []
    property int selectedIndex: -1

    signal changed(var model)

    spacing: 0

    Repeater {
        model: root.items

        EKycCheckedButton {
            required property var modelData
            required property int index

            objectName: "EKycCheckedButtons.button" + index
            // Equal shares of the row, whatever the captions' lengths.
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            // As tall as the tallest caption makes any of them.
            Layout.fillHeight: true
            model: modelData
            // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
            isSelected: index === root.selectedIndex // qmllint disable unqualified
            isLast: index === root.items.length - 1 // qmllint disable unqualified
            onTap: choice => root.changed(choice)
        }
    }
}
