#include "otp_service.h"

#include "crypto.h"

namespace sandbox {

void OtpOutbox::record(const std::string &phone, const Entry &entry)
{
    std::lock_guard lock(m_mutex);
    m_entries[phone] = entry;
}

std::optional<OtpOutbox::Entry> OtpOutbox::latest(const std::string &phone) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(phone);
    if (found == m_entries.end()) {
        return std::nullopt;
    }
    return found->second;
}

OtpService::OtpService(const Clock &clock, std::string macKey, std::optional<std::string> fixedOtp, OtpPolicy policy,
                       Log &log, OtpOutbox &outbox)
    : m_clock(clock), m_macKey(std::move(macKey)), m_fixedOtp(std::move(fixedOtp)), m_policy(policy), m_log(log),
      m_outbox(outbox)
{
}

bool OtpService::send(OtpSession &session)
{
    if (session.sends >= m_policy.maxSends) {
        lock(session);
        return false;
    }
    const std::string code = m_fixedOtp ? *m_fixedOtp : crypto::randomDigits(6);
    session.codeMac = mac(session, code);
    session.expiresAt = m_clock.nowSeconds() + m_policy.validitySeconds;
    session.sends += 1;
    session.state = "OPEN";
    m_outbox.record(session.phone, {code, session.purpose, session.expiresAt});
    // The text message this sandbox does not send. Run scripts show the lines that start with
    // "SMS to " to the person at the window, so the start of the line stays exactly this.
    m_log.line("SMS to " + session.phone + ": your code is " + code + " (" + session.purpose + ", valid " +
               std::to_string(m_policy.validitySeconds) + " s)");
    return true;
}

OtpService::Check OtpService::check(OtpSession &session, const std::string &code) const
{
    if (session.state == "LOCKED") {
        return Check::Locked;
    }
    if (session.state != "OPEN") {
        return Check::Closed;
    }
    if (m_clock.nowSeconds() >= session.expiresAt) {
        return Check::Expired;
    }
    if (crypto::constantTimeEquals(mac(session, code), session.codeMac)) {
        session.state = "USED";
        return Check::Accepted;
    }
    session.attempts += 1;
    if (session.attempts >= m_policy.maxWrongAttempts) {
        lock(session);
        return Check::Locked;
    }
    return Check::Wrong;
}

std::string OtpService::mac(const OtpSession &session, const std::string &code) const
{
    return crypto::toHex(crypto::hmacSha256(m_macKey, session.id + "|" + session.purpose + "|" + code));
}

void OtpService::lock(OtpSession &session) const
{
    session.state = "LOCKED";
    session.blockedUntil = m_clock.nowSeconds() + m_policy.lockSeconds;
}

} // namespace sandbox
