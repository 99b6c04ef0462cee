// The six digit boxes of the OTP in a row. Box 1 starts with the first digit held when the row
// is made, the others empty. A digit moves the focus to the next box, emptying a box moves it
// to the previous one; the held OTP itself grows and shrinks at its end (EKycOTPNotifier).
//
// Object names: EKycOTPEditTexts._txt1 ... EKycOTPEditTexts._txt6 (the boxes)
import QtQuick
import EKyc

Row {
    id: row

    spacing: 8

    Component.onCompleted: boxes.itemAt(0).requestFocus()

    Repeater {
        id: boxes

        model: EKycOtpKit.boxCount

        EKycOTPEditText {
            required property int index

            objectName: "EKycOTPEditTexts._txt" + (index + 1)
            text: index === 0 ? EKycOTPNotifier.firstOtpDigit : ""
            onCallback: content => {
                EKycOTPNotifier.boxChanged(content);
                const next = EKycOtpKit.focusAfterChange(index, content);
                if (next >= 0)
                    boxes.itemAt(next).requestFocus();
            }
        }
    }
}
