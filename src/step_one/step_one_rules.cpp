#include "step_one/step_one_rules.h"

#include <QRegularExpression>

namespace ekyc {

namespace StepOneRules {

bool isValidPhoneNumber(const QString &phoneNumber)
{
    static const QRegularExpression pattern(QStringLiteral("^[0]{1,1}[1-9]{1,1}[0-9]{8,8}$"));
    return phoneNumber.size() == phoneNumberLength && pattern.match(phoneNumber).hasMatch();
}

bool isValidIdNumber(const QString &idNumber)
{
    return idNumber.size() == 9 || idNumber.size() == maxIdNumberLength;
}

} // namespace StepOneRules

} // namespace ekyc
