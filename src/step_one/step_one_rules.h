#pragma once

#include <QString>

namespace ekyc {

// The form rules of the basic information step.
namespace StepOneRules {

inline const QString phoneNumberError = QStringLiteral("Định dạng số điện thoại không đúng, vui lòng thử lại.");
inline const QString idNumberError = QStringLiteral("Số CMND không đúng định dạng");
inline constexpr int phoneNumberLength = 10;
inline constexpr int maxIdNumberLength = 12;

// A mobile number: 0, then a digit 1 to 9, then eight digits.
bool isValidPhoneNumber(const QString &phoneNumber);
// An old ID card number has 9 characters, a citizen identity card 12; only the length counts.
bool isValidIdNumber(const QString &idNumber);

} // namespace StepOneRules

} // namespace ekyc
