// The six digit boxes of the OTP in a row, each showing its own digit of the held code. A digit
// moves the focus to the next box, emptying a box moves it to the previous one; when the held
// code is emptied the focus goes back to the first box.
//
// Object names: EKycOTPEditTexts._txt1 ... EKycOTPEditTexts._txt6 (the boxes)
import QtQuick
import EKyc

Row {
    id: row

    spacing: 8

    Component.onCompleted: (boxes.itemAt(0) as EKycOTPEditText).requestFocus()

    Connections {
        target: EKycOTPNotifier
        function onOtpCleared() {
            (boxes.itemAt(0) as EKycOTPEditText).requestFocus();
        }
    }

    Repeater {
        id: boxes

        model: EKycOtpKit.boxCount

        EKycOTPEditText {
            required property int index

            objectName: "EKycOTPEditTexts._txt" + (index + 1)
            text: EKycOTPNotifier.digits[index]
            accessibleName: "Số thứ " + (index + 1) + " của mã OTP"
            onCallback: content => {
                EKycOTPNotifier.boxChanged(index, content);
                const next = EKycOtpKit.focusAfterChange(index, content);
                if (next >= 0)
                    boxes.itemAt(next).requestFocus();
            }
        }
    }
}
