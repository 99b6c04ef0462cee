import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import EKyc

// The one-time password: after the phone number is registered ("OTP_STEP_ONE") and after the
// final application is submitted ("OTP_STEP_FOUR").
Page {
    id: screen

    // "OTP_STEP_ONE" or "OTP_STEP_FOUR": which confirmation "Tiếp tục" runs.
    property string otpType
    // The result code that led here; it selects the explanation.
    property string leadCode

    objectName: "EKycOtp"
    // Enter anywhere on the form presses its main button, unless a focused button takes it.
    Keys.onReturnPressed: mainAction.press()
    Keys.onEnterPressed: mainAction.press()
    background: Rectangle {
        color: "white"
    }

    EKycOtpCountdown {
        id: countdown
        onResendAccepted: EKycOTPNotifier.resend(screen.otpType)
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight + 64
        boundsBehavior: Flickable.StopAtBounds

        // A tap outside the boxes takes the keyboard away.
        MouseArea {
            id: background

            objectName: "otp.background"
            // Only takes the focus away: nothing a screen reader presents.
            Accessible.ignored: true
            width: parent.width
            height: Math.max(content.implicitHeight + 64, screen.height)
            onPressed: mouse => {
                background.forceActiveFocus();
                mouse.accepted = false;
            }
        }

        ColumnLayout {
            id: content

            x: 20
            y: 48
            width: parent.width - 40
            spacing: 24

            EKycMediumText {
                objectName: "otp.title"
                Layout.fillWidth: true
                text: "Vui lòng xác nhận mã OTP"
                fontSize: 20
                fontWeight: Font.Bold
                textAlign: Text.AlignHCenter
            }

            Text {
                objectName: "otp.explanation"
                Layout.fillWidth: true
                text: EKycOtpKit.explanation(screen.leadCode, EKycStepOneNotifier.phoneT24)
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.family: EKycKit.mediumFamily
                font.pixelSize: 14
                lineHeight: 1.3
                color: EKycKit.textColor
            }

            EKycOTPEditTexts {
                objectName: "otp.boxes"
                Layout.alignment: Qt.AlignHCenter
            }

            Row {
                Layout.alignment: Qt.AlignHCenter

                EKycMediumText {
                    text: "Mã OTP sẽ hết hạn sau"
                }
                EKycMediumText {
                    objectName: "otp.countdown"
                    text: " " + countdown.seconds + " "
                    color: EKycKit.errorColor
                }
                EKycMediumText {
                    text: "giây"
                }
            }

            AbstractButton {
                id: resend

                objectName: "otp.resend"
                Layout.fillWidth: true
                implicitHeight: 40
                focusPolicy: Qt.TabFocus
                enabled: countdown.isResendEnabled
                Accessible.name: "Gửi lại mã OTP"
                contentItem: EKycMediumText {
                    objectName: "otp.resend.caption"
                    text: "Gửi lại mã OTP"
                    fontSize: 16
                    fontWeight: Font.Medium
                    textAlign: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: EKycOtpKit.resendColor(countdown.isResendEnabled)
                }
                onClicked: countdown.pressResend()
                EKycFocusFrame {
                    shown: resend.visualFocus
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                EKycButtonActionNoBg {
                    objectName: "otp.back"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    title: "Quay lại"
                    onPressed: EKycNavigator.close()
                }
                EKycButtonAction {
                    id: mainAction
                    objectName: "otp.confirm"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    title: "Tiếp tục"
                    enabled: EKycOTPNotifier.isOtpComplete
                    isLoading: EKycOTPNotifier.isLoading
                    onPressed: EKycOTPNotifier.confirm(screen.otpType)
                }
            }
        }
    }
}
