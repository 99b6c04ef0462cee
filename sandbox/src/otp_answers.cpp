#include "otp_answers.h"

namespace sandbox {

OtpConfirmation readOtpConfirmation(const JsonBody &body)
{
    OtpConfirmation confirmation{body.text("sessionToConfirmed", 64), body.text("otp", 16)};
    if (confirmation.code.size() != 6 || !isDigits(confirmation.code)) {
        throw ApiError(200, "OTP-01", "Mã OTP phải gồm 6 chữ số.");
    }
    return confirmation;
}

Json otpLockedOut(const Call &call, std::int64_t until, std::int64_t now)
{
    return failure(call, "OTP-04",
                   "Quý khách đã thực hiện quá số lần cho phép. Vui lòng thử lại sau " +
                       std::to_string((until - now + 59) / 60) + " phút.");
}

Json otpUnknownSession(const Call &call)
{
    return failure(call, "OTP-05", "Phiên xác thực không hợp lệ, vui lòng yêu cầu gửi lại mã OTP.");
}

std::optional<Json> otpRefusal(const Call &call, OtpService::Check outcome, const OtpSession &session,
                               const OtpService &otp, std::int64_t now)
{
    switch (outcome) {
    case OtpService::Check::Accepted:
        return std::nullopt;
    case OtpService::Check::Wrong:
        return failure(call, "OTP-01",
                       "Mã OTP không chính xác. Quý khách còn " + std::to_string(otp.attemptsLeft(session)) +
                           " lần thử.");
    case OtpService::Check::Expired:
        return failure(call, "OTP-02", "Mã OTP đã hết hiệu lực, vui lòng yêu cầu gửi lại mã OTP.");
    case OtpService::Check::Locked:
        return otpLockedOut(call, session.blockedUntil, now);
    case OtpService::Check::Closed:
        break;
    }
    return otpUnknownSession(call);
}

} // namespace sandbox
