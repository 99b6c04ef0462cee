#include "ekyc_otp/otp_qml.h"

#include "ekyc_otp/otp_rules.h"

namespace ekyc {

int EKycOtpKit::boxCount() const
{
    return OtpRules::boxCount;
}

int EKycOtpKit::focusAfterChange(int box, const QString &content) const
{
    return OtpRules::focusAfterChange(box, content);
}

QString EKycOtpKit::explanation(const QString &leadCode, const QString &phoneT24) const
{
    return OtpRules::explanation(leadCode, phoneT24);
}

QColor EKycOtpKit::resendColor(bool isResendEnabled) const
{
    return OtpRules::resendColor(isResendEnabled);
}

} // namespace ekyc
