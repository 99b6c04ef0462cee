// The main action of a screen. While `isLoading` a busy ring replaces the caption and presses
// are dropped, so a busy screen cannot start its request twice. `enabled` false also drops
// presses and dims the background.
//
// Object names: EKycButtonAction.button, EKycButtonAction.caption, EKycButtonAction.busy
import QtQuick
import EKyc

Item {
    id: root

    property string title
    property bool isLoading

    // An accepted tap (press and release on the button), or press() while it is accepted.
    signal pressed

    // What Enter on the screen does: a tap on the button, as gated as a tap.
    function press() {
        if (EKycKit.acceptsPress(root.enabled, root.isLoading))
            root.pressed();
    }

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    FormButton {
        id: button
        objectName: "EKycButtonAction.button"
        captionName: "EKycButtonAction.caption"
        busyName: "EKycButtonAction.busy"
        anchors.fill: parent
        text: root.title
        busy: root.isLoading
        fill: root.enabled ? EKycKit.actionButtonColor : EKycKit.actionButtonDisabledColor
        captionColor: root.enabled ? EKycKit.textColor : EKycKit.disabledTextColor
        onClicked: root.press()
    }
}
