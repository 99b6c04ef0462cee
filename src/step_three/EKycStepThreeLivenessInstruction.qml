import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import EKyc

// Before the face video: how to hold the phone and the face, and the start of the check.
Page {
    id: screen

    objectName: "EKycStepThreeLivenessInstruction"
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
        contentHeight: content.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds

        // A tap on a free place takes the keyboard away.
        MouseArea {
            id: background

            objectName: "livenessInstruction.background"
            // Only takes the focus away: nothing a screen reader presents.
            Accessible.ignored: true
            width: parent.width
            height: Math.max(content.implicitHeight + 32, screen.height)
            onPressed: mouse => {
                background.forceActiveFocus();
                mouse.accepted = false;
            }
        }

        ColumnLayout {
            id: content

            width: parent.width
            spacing: 16

            EKycBanner {
                Layout.fillWidth: true
            }

            EKycStepIndicator {
                objectName: "livenessInstruction.indicator"
                Layout.fillWidth: true
                step: 3
                onBack: EKycNavigator.close()
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                spacing: 16

                EKycMediumText {
                    objectName: "livenessInstruction.title"
                    Layout.fillWidth: true
                    text: "3.3   Quay Video"
                    fontSize: 16
                    font.family: EKycKit.semiBoldFamily
                }

                AnimatedImage {
                    objectName: "livenessInstruction.animation"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: parent.width
                    Layout.preferredWidth: Math.min(implicitWidth, parent.width)
                    Layout.preferredHeight: implicitWidth > 0 ? implicitHeight * Layout.preferredWidth / implicitWidth : 0
                    fillMode: Image.PreserveAspectFit
                    source: EKycKit.asset("assets/images/liveness_instruction.gif")
                    playing: true
                }

                EKycMediumText {
                    objectName: "livenessInstruction.lead"
                    Layout.fillWidth: true
                    text: "Để thông tin nhận diện được chính xác bạn vui lòng đảm bảo"
                    fontSize: 15
                    font.family: EKycKit.semiBoldFamily
                    textAlign: Text.AlignHCenter
                }

                EKycMediumText {
                    objectName: "livenessInstruction.rules"
                    Layout.fillWidth: true
                    text: "1. Nhìn thẳng camera và cử động nhẹ\n2. Không đeo kính, khẩu trang để đạt kết quả tốt nhất"
                }

                Text {
                    objectName: "livenessInstruction.hint"
                    Layout.fillWidth: true
                    // Our own words with one bold span; nothing from the service is drawn here.
                    text: "Nhấn " + "<b>Bắt đầu</b>" + " thực hiện việc xác thực thông tin"
                    textFormat: Text.StyledText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: EKycKit.textColor
                    font.family: EKycKit.mediumFamily
                    font.pixelSize: 14
                }

                EKycButtonAction {
                    id: mainAction
                    objectName: "livenessInstruction.start"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    title: "Bắt đầu"
                    enabled: true
                    onPressed: EKycStepThreeLivenessNotifier.startLiveness()
                }
            }
        }
    }
}
