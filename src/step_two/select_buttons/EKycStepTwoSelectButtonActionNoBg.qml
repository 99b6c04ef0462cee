// A length group not chosen: the same shape as EKycStepTwoSelectButtonAction, light, with a
// grey border and caption. Every tap is reported.
//
// Object names: EKycStepTwoSelectButtonActionNoBg.button
import QtQuick
import EKyc

Item {
    id: root

    property string title

    signal pressed

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    FormButton {
        id: button
        objectName: "EKycStepTwoSelectButtonActionNoBg.button"
        anchors.fill: parent
        implicitHeight: 36
        leftPadding: 14
        rightPadding: 14
        font.pixelSize: 14
        text: root.title
        fill: "#F7F8F9"
        borderColor: "#A7ADB2"
        captionColor: EKycKit.secondaryTextColor
        onClicked: root.pressed()
    }
}
