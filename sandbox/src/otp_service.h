#pragma once

#include "clock.h"
#include "log.h"
#include "records.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace sandbox {

struct OtpPolicy {
    int validitySeconds = 180;
    int maxWrongAttempts = 5;
    int maxSends = 5; // per session
    int lockSeconds = 900;
    // Codes texted within the last smsWindowSeconds, counted per ID number, per phone number and per
    // client address, whatever the session: a new session per ID number must not text one phone
    // without end, nor one client text every phone.
    int smsPerIdNumber = 10;
    int smsPerPhone = 10;
    int smsPerAddress = 30;
    int smsWindowSeconds = 3600;
};

// What a developer may look up: the last code sent to each phone number. Kept in memory only.
class OtpOutbox {
public:
    struct Entry {
        std::string otp;
        std::string purpose;
        std::int64_t expiresAt = 0;
    };
    void record(const std::string &phone, const Entry &entry);
    std::optional<Entry> latest(const std::string &phone) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, Entry> m_entries;
};

// Issues and checks one-time passwords on a session; the caller stores the session.
class OtpService {
public:
    enum class Check { Accepted, Wrong, Expired, Locked, Closed };

    OtpService(const Clock &clock, std::string macKey, std::optional<std::string> fixedOtp, OtpPolicy policy, Log &log,
               OtpOutbox &outbox);

    // Puts a fresh code on the session. False, and the session locked, when it has sent its share.
    bool send(OtpSession &session);
    Check check(OtpSession &session, const std::string &code) const;
    int attemptsLeft(const OtpSession &session) const { return m_policy.maxWrongAttempts - session.attempts; }

private:
    std::string mac(const OtpSession &session, const std::string &code) const;
    void lock(OtpSession &session) const;

    const Clock &m_clock;
    std::string m_macKey;
    std::optional<std::string> m_fixedOtp;
    OtpPolicy m_policy;
    Log &m_log;
    OtpOutbox &m_outbox;
};

} // namespace sandbox
