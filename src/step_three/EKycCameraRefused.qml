// What a capture or liveness screen shows in place of its camera controls while the customer has
// refused the camera: why there is no picture, and a button that asks for the camera again. A card
// of its own, so it reads the same on the capture screens' white and over the liveness screen's
// dark mask.
//
// Object names: EKycCameraRefused.message, EKycCameraRefused.askAgain
import QtQuick
import EKyc

Rectangle {
    id: root

    // A request is on its way: the button shows it is busy and takes no press.
    property bool isAsking

    signal askAgain

    implicitHeight: column.implicitHeight + 32
    radius: 8
    color: "#F7F8F9"
    border.color: "#E3E6E8"

    Column {
        id: column

        x: 16
        y: 16
        width: parent.width - 32
        spacing: 16

        EKycMediumText {
            objectName: "EKycCameraRefused.message"
            width: parent.width
            text: "Ứng dụng chưa được cấp quyền sử dụng camera. Quý khách vui lòng cho phép truy cập camera để tiếp tục."
            textAlign: Text.AlignHCenter
        }
        EKycButtonAction {
            objectName: "EKycCameraRefused.askAgain"
            width: parent.width
            title: "Cấp quyền"
            isLoading: root.isAsking
            onPressed: root.askAgain()
        }
    }
}
