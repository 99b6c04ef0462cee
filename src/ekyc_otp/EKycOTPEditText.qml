// One digit box of the OTP: a field of one character, numeric keyboard. It shows `text`, the
// digit its owner holds for it, so the box and the code sent never disagree; its row decides
// what a change typed by the customer means.
//
// Object names: EKycOTPEditText.input
import QtQuick
import QtQuick.Controls.Basic
import EKyc

FocusScope {
    id: root

    // The digit held for this box, "" for none.
    property string text
    // What a screen reader calls the box.
    property string accessibleName: "OTP"

    // Each change of the content made by the customer.
    signal callback(string text)

    // Gives the box the keyboard focus (the box is its own focus handle).
    function requestFocus() {
        input.forceActiveFocus(Qt.OtherFocusReason);
    }

    // Typing reaches the owner first and comes back here unchanged; only what the owner changes
    // by itself (emptying the code) rewrites the box.
    onTextChanged: if (input.text !== text) input.text = text

    implicitWidth: 45
    implicitHeight: 48

    TextField {
        id: input
        objectName: "EKycOTPEditText.input"
        anchors.fill: parent
        focus: true
        maximumLength: 1
        inputMethodHints: Qt.ImhDigitsOnly
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        padding: 0
        font.family: EKycKit.semiBoldFamily
        font.pixelSize: 20
        color: EKycKit.textColor
        Accessible.name: root.accessibleName
        Component.onCompleted: text = root.text
        onTextEdited: root.callback(text)
        background: Rectangle {
            radius: 8
            color: "#F2F4F5"
            border.width: input.activeFocus ? 1 : 0
            border.color: EKycKit.accentColor
        }
    }

    // A tap focuses the box with the cursor after its digit, so one backspace empties it
    // wherever on the digit the finger landed.
    MouseArea {
        anchors.fill: parent
        // The field under it is what a screen reader presents and focuses.
        Accessible.ignored: true
        onPressed: {
            root.requestFocus();
            input.cursorPosition = input.length;
        }
    }
}
