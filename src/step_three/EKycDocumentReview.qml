// What the service read from one side of the identity document, over the picture taken, with the
// choice to take it again or go on. The rows come from the screen that uses this one.
//
// Object names: review.title, review.image, review.card, review.note, review.retake, review.proceed
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import EKyc

Page {
    id: screen

    property bool front: true
    property var image
    // The label/value rows inside the grey card, separated by thin lines.
    default property alias rows: rowColumn.data

    // Enter presses the main button, unless a focused control takes it. With no field to start
    // in, the screen takes the keyboard whenever it shows, so no Tab is needed first.
    Keys.onReturnPressed: mainAction.press()
    Keys.onEnterPressed: mainAction.press()
    StackView.onActivated: forceActiveFocus()

    background: Rectangle {
        color: "white"
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content

            x: 16
            y: 24
            width: parent.width - 32
            spacing: 16

            EKycMediumText {
                objectName: "review.title"
                Layout.fillWidth: true
                Layout.topMargin: 24
                text: screen.front ? "Xác nhận thông tin mặt trước CMND/ CCCD"
                                   : "Xác nhận thông tin mặt sau CMND/ CCCD"
                fontSize: 18
                fontWeight: Font.DemiBold
                textAlign: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            EKycImageView {
                objectName: "review.image"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: content.width
                // The guide frame's proportions: the picture is what the window showed.
                Layout.preferredHeight: content.width * 228 / Math.max(1, screen.width - 32)
                // QImage has no QML type in 6.4; the picture is only handed on to the C++ view.
                image: screen.image // qmllint disable type
            }

            Rectangle {
                objectName: "review.card"
                Layout.fillWidth: true
                implicitHeight: rowColumn.implicitHeight + 32
                radius: 8
                color: "#F4F5F7"

                Column {
                    id: rowColumn

                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12
                }
            }

            EKycMediumText {
                objectName: "review.note"
                Layout.fillWidth: true
                text: "Vui lòng xác nhận để đảm bảo thông tin chính xác"
                fontStyle: EKycMediumText.Italic
                textAlign: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 12

                EKycButtonActionNoBg {
                    objectName: "review.retake"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    title: "Chụp lại"
                    onPressed: EKycStepThreeReview.retake(screen.front)
                }
                EKycButtonAction {
                    id: mainAction
                    objectName: "review.proceed"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    title: "Tiếp tục"
                    onPressed: EKycStepThreeReview.proceed(screen.front)
                }
            }
        }
    }
}
