// What a step-four form shows while what it draws from could not be loaded: the customer has had
// the service's message, and here presses to load again instead of leaving the step.
//
// Object names: EKycLoadFailed.text, EKycLoadFailed.retry
import QtQuick
import QtQuick.Layouts
import EKyc

Rectangle {
    id: root

    // "Thử lại" was pressed.
    signal retry

    implicitHeight: column.implicitHeight + 24
    radius: 8
    color: "#FFF4F4"
    border.color: EKycKit.errorColor

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        EKycMediumText {
            objectName: "EKycLoadFailed.text"
            Layout.fillWidth: true
            text: "Chưa tải được thông tin của hồ sơ. Vui lòng thử lại."
            color: EKycKit.errorColor
        }
        EKycButtonActionNoBg {
            objectName: "EKycLoadFailed.retry"
            Layout.alignment: Qt.AlignLeft
            Layout.preferredWidth: 140
            title: "Thử lại"
            onPressed: root.retry()
        }
    }
}
