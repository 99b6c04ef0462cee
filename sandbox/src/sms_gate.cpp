#include "sms_gate.h"

namespace sandbox {

std::optional<std::int64_t> SmsGate::send(Repository &repo, OtpSession &session, const std::string &clientAddress)
{
    const auto now = m_clock.nowSeconds();
    const std::int64_t window = m_policy.smsWindowSeconds;
    const Repository::SmsRecipient recipient{session.pid, session.phone, clientAddress};
    const auto sent = repo.smsSince(recipient, now - window);
    std::int64_t until = 0;
    for (const auto &[count, limit] :
         {std::pair{sent.byPid, m_policy.smsPerIdNumber}, std::pair{sent.byPhone, m_policy.smsPerPhone},
          std::pair{sent.byAddress, m_policy.smsPerAddress}}) {
        if (count.count >= limit) {
            until = std::max(until, count.first + window);
        }
    }
    if (until > now) {
        return until;
    }
    if (!m_otp.send(session)) {
        return session.blockedUntil;
    }
    repo.recordSms(recipient, now, now - window);
    return std::nullopt;
}

} // namespace sandbox
