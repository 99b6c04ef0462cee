// The phone number field: fixed caption, placeholder and numeric keyboard, at most ten digits,
// the owner's error line and a counter of the digits left.
//
// Follows its owner through `key` like EKycEditText, but the error line always shows the
// owner's `errorText`: typing does not hide it.
//
// Object names: EKycEditTextPhoneNumber.title, EKycEditTextPhoneNumber.input,
// EKycEditTextPhoneNumber.error, EKycEditTextPhoneNumber.counter
import QtQuick
import QtQuick.Layouts
import EKyc

FocusScope {
    id: root

    // Owners bind it to their state holder's `revision`.
    property int key
    // The owner's content for the field.
    property string text
    // Empty means no error.
    property string errorText

    // Each change of the content made by the customer.
    signal callback(string text)
    signal editTextLostFocus

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 8

        EKycMediumText {
            objectName: "EKycEditTextPhoneNumber.title"
            Layout.fillWidth: true
            text: "Nhập số điện thoại"
        }
        TextBox {
            id: input
            objectName: "EKycEditTextPhoneNumber.input"
            Layout.fillWidth: true
            focus: true
            key: root.key
            ownerText: root.text
            hasError: root.errorText !== ""
            placeholderText: "09xx xxx xxx"
            Accessible.name: "Nhập số điện thoại"
            inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
            // The box itself refuses an eleventh character, also in pasted text.
            maximumLength: EKycKit.phoneNumberLength
            onTextEdited: root.callback(text)
            onLostFocus: root.editTextLostFocus()
        }
        EKycMediumText {
            objectName: "EKycEditTextPhoneNumber.error"
            Layout.fillWidth: true
            visible: root.errorText !== ""
            text: root.errorText
            fontSize: 12
            color: EKycKit.errorColor
        }
        EKycMediumText {
            objectName: "EKycEditTextPhoneNumber.counter"
            Layout.fillWidth: true
            text: EKycKit.phoneCounterText(input.length)
            fontSize: 12
            color: EKycKit.secondaryTextColor
        }
    }
}
