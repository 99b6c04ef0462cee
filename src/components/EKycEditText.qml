// A labelled text field: caption, input box, then the error line or else the help line.
//
// The field follows its owner through `key` (see TextBox.qml): on every change of `key` it shows
// the owner's `text` and `errorText` again. The customer's first keystroke hides the error.
//
// Object names: EKycEditText.title, EKycEditText.input, EKycEditText.error, EKycEditText.subTitle
import QtQuick
import QtQuick.Layouts
import EKyc

FocusScope {
    id: root

    // Owners bind it to their state holder's `revision`.
    property int key
    // The owner's content for the field.
    property string text
    // Caption above the box; none when empty.
    property string title
    // Help line under the box, shown while no error is.
    property string subTitle
    property string hintText
    // The owner's error for the field; empty means none.
    property string errorText
    // Input method hints: Qt.ImhNone for plain text, Qt.ImhDigitsOnly for the numeric keyboard.
    property int currentTextInputType: Qt.ImhNone
    property int maxLength: 200

    // Each change of the content made by the customer.
    signal callback(string text)
    signal editTextLostFocus

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    QtObject {
        id: d
        // The error as shown: the owner's, until the customer types.
        property string error
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 8

        EKycMediumText {
            objectName: "EKycEditText.title"
            Layout.fillWidth: true
            visible: root.title !== ""
            text: root.title
        }
        TextBox {
            id: input
            objectName: "EKycEditText.input"
            Layout.fillWidth: true
            focus: true
            key: root.key
            ownerText: root.text
            hasError: d.error !== ""
            placeholderText: root.hintText
            Accessible.name: root.title !== "" ? root.title : root.hintText
            inputMethodHints: root.currentTextInputType
            maximumLength: root.maxLength
            onOwnerRedrawn: d.error = root.errorText
            onTextEdited: {
                d.error = "";
                root.callback(text);
            }
            onLostFocus: root.editTextLostFocus()
        }
        EKycMediumText {
            objectName: "EKycEditText.error"
            Layout.fillWidth: true
            visible: d.error !== ""
            text: d.error
            fontSize: 12
            color: EKycKit.errorColor
        }
        EKycMediumText {
            objectName: "EKycEditText.subTitle"
            Layout.fillWidth: true
            visible: root.subTitle !== "" && d.error === ""
            text: root.subTitle
            fontSize: 12
            color: EKycKit.secondaryTextColor
        }
    }
}
