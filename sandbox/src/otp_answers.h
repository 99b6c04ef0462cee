#pragma once

#include "api.h"
#include "otp_service.h"

#include <optional>

namespace sandbox {

// The customer answers both OTP confirmations share.
Json otpLockedOut(const Call &call, std::int64_t until, std::int64_t now);
Json otpUnknownSession(const Call &call);
// The refusal for a checked code, or nothing when the code was accepted.
std::optional<Json> otpRefusal(const Call &call, OtpService::Check outcome, const OtpSession &session,
                               const OtpService &otp, std::int64_t now);

} // namespace sandbox
