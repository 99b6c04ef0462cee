#pragma once

#include "components/ekyc_drop_down_button_model.h"
#include "step_four/components/checked_buttons/ekyc_checked_button_model.h"

#include <QList>
#include <QString>

namespace ekyc {

// The rules of the step's online-banking fields and its account purposes, free of any state.
namespace StepFourRules {

// The error line of the user name field; empty when the name is accepted.
QString userNameError(const QString &userName);

// True when the start of `email` looks like an address. Only the start must match, so
// "a@b.c!!" passes, and "+-/" in the first bracket is a range that lets "," through.
bool isEmailValid(const QString &email);

// The error line of the e-mail field; empty when the address is accepted.
QString emailError(const QString &email);

// The account purposes of the personal-information form, in the order the drop-down shows them.
const QList<EKycDropDownButtonModel> &purposes();

// Position of `code` among the purposes; -1 when it is none of them.
int purposeIndex(const QString &code);

// The card's security questions, in the order the drop-down shows them.
const QList<EKycDropDownButtonModel> &secretQuestions();

// Position of `code` among the security questions; -1 when it is none of them.
int secretQuestionIndex(const QString &code);

// The check-button rows of the two forms.
const QList<EKycCheckedButtonModel> &genders();
const QList<EKycCheckedButtonModel> &usCitizenAnswers();
// "Có" then "Không": the debit card and the virtual card questions.
const QList<EKycCheckedButtonModel> &cardAnswers();
const QList<EKycCheckedButtonModel> &deliveryPlaces();

// The account number line of the 4.2 form for a lead of `type`.
QString accountNumberText(const QString &type, const QString &accountNumber);

// The opening fee line: "Miễn phí" for no amount, else the amount and its currency. An amount
// that is not a decimal number shows as nothing rather than as a made-up figure.
QString openingFeeText(const QString &amount, const QString &currency);

} // namespace StepFourRules

} // namespace ekyc
