#pragma once

#include "clock.h"
#include "otp_service.h"
#include "records.h"
#include "repository.h"

#include <optional>
#include <string>

namespace sandbox {

// Texts one-time passwords within the limits of OtpPolicy on what one ID number, one phone number
// and one client address may be sent, on top of each session's own.
class SmsGate {
public:
    SmsGate(OtpService &otp, const Clock &clock, const OtpPolicy &policy) : m_otp(otp), m_clock(clock), m_policy(policy)
    {
    }

    // Puts a fresh code on the session and texts it; or, when a limit refuses, until when it does.
    // The caller stores the session either way.
    std::optional<std::int64_t> send(Repository &repo, OtpSession &session, const std::string &clientAddress);

private:
    OtpService &m_otp;
    const Clock &m_clock;
    const OtpPolicy m_policy;
};

} // namespace sandbox
