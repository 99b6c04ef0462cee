// The small outlined "Chi tiết" button in the accent green. Every tap is reported.
//
// Object names: EKycDetailButton.button
import QtQuick
import QtQuick.Controls.Basic
import EKyc

Button {
    id: root

    property string title: "Chi tiết"

    objectName: "EKycDetailButton.button"
    flat: true
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    leftPadding: 12
    rightPadding: 12
    topPadding: 4
    bottomPadding: 4
    Accessible.name: title
    contentItem: EKycMediumText {
        text: root.title
        fontSize: 13
        fontWeight: Font.DemiBold
        color: EKycKit.accentColor
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
    }
    background: Rectangle {
        implicitHeight: 30
        radius: 6
        color: root.down ? "#E6F8EE" : "transparent"
        border.width: 1
        border.color: EKycKit.accentColor

        EKycFocusFrame {
            controlRadius: parent.radius
            outside: true
            shown: root.visualFocus
        }
    }
}
