// The virtual card question and the card's security question and answer. It draws from and writes
// to the step-four state holder; the question shown is the one the form holds.
//
// Object names: openVirtualCard.answers, openVirtualCard.error, openVirtualCard.question,
// openVirtualCard.answer, openVirtualCard.answerError
import QtQuick
import QtQuick.Layouts
import EKyc

ColumnLayout {
    spacing: 8

    EKycMediumText {
        Layout.fillWidth: true
        text: "Tôi muốn nhận thêm thẻ phi vật lý (Thẻ ảo) không?"
    }
    EKycCheckedButtons {
        objectName: "openVirtualCard.answers"
        Layout.fillWidth: true
        items: EKycStepFourNotifier.fourPointTwo.cardAnswers
        selectedIndex: EKycStepFourNotifier.fourPointTwo.openVirtualCard
        onChanged: choice => EKycStepFourNotifier.fourPointTwo.chooseVirtualCard(choice.index)
    }
    EKycMediumText {
        objectName: "openVirtualCard.error"
        Layout.fillWidth: true
        visible: text !== ""
        text: EKycStepFourNotifier.fourPointTwo.errors.errorVirtualCard
        fontSize: 12
        color: EKycKit.errorColor
    }
    EKycStepFourTitleWithCard {
        Layout.fillWidth: true
        Layout.topMargin: 8
    }
    EKycMediumText {
        Layout.fillWidth: true
        text: "Lựa chọn câu hỏi bảo mật"
    }
    EKycDropDownButton {
        objectName: "openVirtualCard.question"
        accessibleName: "Lựa chọn câu hỏi bảo mật"
        items: EKycStepFourNotifier.fourPointTwo.secretQuestions
        selectedIndex: EKycStepFourNotifier.fourPointTwo.selectedQuestionIndex
        onChanged: index => EKycStepFourNotifier.fourPointTwo.chooseSecretQuestion(index)
    }
    EKycEditText {
        objectName: "openVirtualCard.answer"
        Layout.fillWidth: true
        visible: EKycStepFourNotifier.fourPointTwo.isLoadedLeadInfo42
        key: EKycStepFourNotifier.fourPointTwo.revision
        // A QVariantMap's keys are not known to 6.4's qmllint; absent ones read as undefined.
        text: EKycStepFourNotifier.fourPointTwo.fourPointTwoRequest.answerQuestion ?? "" // qmllint disable type
        maxLength: 35
        title: "Nhập câu trả lời"
        hintText: "Nhập thông tin"
        onCallback: text => EKycStepFourNotifier.fourPointTwo.editAnswerQuestion(text)
    }
    EKycMediumText {
        objectName: "openVirtualCard.answerError"
        Layout.fillWidth: true
        visible: text !== ""
        text: EKycStepFourNotifier.fourPointTwo.errors.errorAnswerQuestion
        fontSize: 12
        color: EKycKit.errorColor
    }
}
