// One choice of a group: the radio mark and `title`. A tap anywhere on the row is reported; the
// owner decides what is selected.
//
// Object names: EKycRadio.mark, EKycRadio.title
import QtQuick
import QtQuick.Layouts
import EKyc

Item {
    id: root

    property bool isSelected
    property string title

    signal tap

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(row.implicitHeight, 40)

    Accessible.role: Accessible.RadioButton
    Accessible.name: title
    Accessible.checked: isSelected
    Accessible.onPressAction: root.tap()
    activeFocusOnTab: true
    Keys.onSpacePressed: root.tap()

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 8

        Image {
            objectName: "EKycRadio.mark"
            source: EKycKit.asset(root.isSelected ? "./assets/images/ic_radio_active.png"
                                                  : "./assets/images/ic_radio.png")
        }
        EKycMediumText {
            objectName: "EKycRadio.title"
            Layout.fillWidth: true
            text: root.title
        }
    }
    TapHandler {
        onTapped: root.tap()
    }
    // Only Tab focuses the row.
    EKycFocusFrame {
        shown: root.activeFocus
    }
}
