#pragma once

#include "api.h"
#include "otp_service.h"

#include <optional>
#include <string>

namespace sandbox {

// What both OTP confirmations share: the code the customer sent, and the answers to it.

// The session a confirmation is for and the code typed; a code that is not six digits is refused.
struct OtpConfirmation {
    std::string sessionId;
    std::string code;
};
OtpConfirmation readOtpConfirmation(const JsonBody &body);

Json otpLockedOut(const Call &call, std::int64_t until, std::int64_t now);
Json otpUnknownSession(const Call &call);
// The refusal for a checked code, or nothing when the code was accepted.
std::optional<Json> otpRefusal(const Call &call, OtpService::Check outcome, const OtpSession &session,
                               const OtpService &otp, std::int64_t now);

} // namespace sandbox
