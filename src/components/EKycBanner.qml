// The bank's banner at the top of the flow's screens.
//
// Object names: EKycBanner.image
import QtQuick
import EKyc

Rectangle {
    color: "white"
    implicitWidth: image.implicitWidth
    implicitHeight: image.implicitHeight

    Image {
        id: image
        objectName: "EKycBanner.image"
        anchors.centerIn: parent
        source: EKycKit.asset("./assets/images/main_banner_default.png")
    }
}
