// The chosen length group: a filled grey button with a white caption. Every tap is reported.
//
// Object names: EKycStepTwoSelectButtonAction.button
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
        objectName: "EKycStepTwoSelectButtonAction.button"
        anchors.fill: parent
        implicitHeight: 36
        leftPadding: 14
        rightPadding: 14
        font.pixelSize: 14
        text: root.title
        fill: "#6D767E"
        captionColor: "white"
        onClicked: root.pressed()
    }
}
