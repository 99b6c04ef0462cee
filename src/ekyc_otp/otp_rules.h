#pragma once

#include "ekyc_otp/ekyc_otp_notifier.h"

#include <QColor>
#include <QString>

namespace ekyc {

// What the OTP screen computes from the state it shows.
namespace OtpRules {

// One box per digit of the OTP.
inline constexpr int boxCount = EKycOTPNotifier::otpLength;

// The box (0..5) that takes the focus after box `box` changed to `content`: the next one after
// a digit, the previous one after emptying; -1 when the focus stays.
int focusAfterChange(int box, const QString &content);

// The explanation above the boxes, as rich text: the code that led to the screen decides
// whether the customer is told of an application already on record.
QString explanation(const QString &leadCode, const QString &phoneT24);

// The resend control's text colour: green while the customer may ask for a new OTP.
QColor resendColor(bool isResendEnabled);

} // namespace OtpRules

} // namespace ekyc
