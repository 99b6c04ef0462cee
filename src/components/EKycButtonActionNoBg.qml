// The secondary action ("Quay lại", "Hủy", ...): light, with a grey border and caption. Every
// tap is reported.
//
// Object names: EKycButtonActionNoBg.button, EKycButtonActionNoBg.caption
import QtQuick
import EKyc

Item {
    id: root

    property string title

    // A tap (press and release on the button).
    signal pressed

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    FormButton {
        id: button
        objectName: "EKycButtonActionNoBg.button"
        captionName: "EKycButtonActionNoBg.caption"
        anchors.fill: parent
        text: root.title
        fill: "#F7F8F9"
        borderColor: "#A7ADB2"
        captionColor: EKycKit.secondaryTextColor
        onClicked: root.pressed()
    }
}
