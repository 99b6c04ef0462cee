// "Chọn" of one special number: a raised grey button, faded while `enabled` is false; a small
// progress ring takes its place while `isLoading`.
//
// Object names: EKycAccountListButton.button, EKycAccountListButton.busy
import QtQuick
import QtQuick.Controls.Basic
import EKyc

Item {
    id: root

    property string title
    property bool isLoading

    // An accepted tap.
    signal pressed

    implicitWidth: button.implicitWidth
    implicitHeight: 36

    FormButton {
        id: button
        objectName: "EKycAccountListButton.button"
        anchors.fill: parent
        implicitHeight: 36
        leftPadding: 12
        rightPadding: 12
        font.pixelSize: 14
        visible: !root.isLoading
        text: root.title
        fill: root.enabled ? EKycKit.actionButtonColor : EKycKit.actionButtonDisabledColor
        captionColor: root.enabled ? EKycKit.textColor : EKycKit.disabledTextColor
        onClicked: if (EKycKit.acceptsPress(root.enabled, root.isLoading)) root.pressed()
    }
    BusyIndicator {
        objectName: "EKycAccountListButton.busy"
        anchors.centerIn: parent
        width: 28
        height: 28
        visible: root.isLoading
        running: root.isLoading
    }
}
