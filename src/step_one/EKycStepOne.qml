import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import EKyc

// Step one: the customer's phone number and ID document number.
Page {
    id: screen

    objectName: "EKycStepOne"
    // Enter anywhere on the form presses its main button, unless a focused button takes it.
    Keys.onReturnPressed: mainAction.press()
    Keys.onEnterPressed: mainAction.press()
    background: Rectangle {
        color: "white"
    }

    Component.onCompleted: EventHelper.send("registration_start", "")

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds

        // A tap outside the fields takes the keyboard away.
        MouseArea {
            id: background

            objectName: "stepOne.background"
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
            spacing: 20

            EKycBanner {
                Layout.fillWidth: true
            }

            EKycStepIndicator {
                objectName: "stepOne.indicator"
                Layout.fillWidth: true
                step: 1
                onBack: EKycNavigator.closeModule()
            }

            EKycEditTextPhoneNumber {
                objectName: "stepOne.phoneNumber"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                key: EKycStepOneNotifier.revision
                text: EKycStepOneNotifier.phoneNumber
                errorText: EKycStepOneNotifier.phoneNumberError
                onCallback: text => EKycStepOneNotifier.setPhoneNumber(text)
                onEditTextLostFocus: EKycStepOneNotifier.validatePhoneNumber()
            }

            EKycEditText {
                objectName: "stepOne.idNumber"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                key: EKycStepOneNotifier.revision
                text: EKycStepOneNotifier.idNumber
                errorText: EKycStepOneNotifier.idNumberError
                title: "Nhập số CMND / CCCD"
                subTitle: "Vui lòng nhập số CMND/ CCCD  9 hoặc 12 ký tự"
                hintText: "187xxxxxxx"
                maxLength: 12
                currentTextInputType: Qt.ImhDigitsOnly
                onCallback: text => EKycStepOneNotifier.setIdNumber(text)
            }

            EKycButtonAction {
                id: mainAction
                objectName: "stepOne.submit"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 12
                title: "Tiếp tục"
                enabled: true
                isLoading: EKycStepOneNotifier.isLoading
                onPressed: EKycStepOneNotifier.submit()
            }
        }
    }
}
