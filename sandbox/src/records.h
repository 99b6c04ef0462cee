#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sandbox {

// One application, created when its phone number is first verified.
struct Lead {
    std::int64_t id = 0;
    std::string pid;
    std::string phone;
    std::string channel;
    std::string lastStep;
    std::string accountType; // "", "PHONE", "SPECIAL" or "NORMAL"
    std::string accountNumber;
    std::string onlineFee;
    std::string offlineFee;
    std::string status; // "OPEN" or "COMPLETED"
    std::string sessionId;
    std::string identity; // JSON of the document reading
    std::string form41;   // JSON of the accepted personal information
    std::string form42;   // JSON of the accepted card and services form
    std::optional<std::string> userName;
    std::string finish; // JSON of the final answer's data
    // Tokens carry the version they were issued under; raising it ends every earlier token.
    std::int64_t tokenVersion = 0;
    // Bytes of every picture and video stored for the application, replaced ones included.
    std::int64_t uploadedBytes = 0;
    std::int64_t createdAt = 0;
    std::int64_t updatedAt = 0;
};

// A pending one-time password. The code itself is never stored, only its MAC.
struct OtpSession {
    std::string id;
    std::string purpose; // "REGISTER" or "FINAL"
    std::string pid;
    std::string phone;
    std::optional<std::int64_t> leadId;
    std::string codeMac;
    std::int64_t expiresAt = 0;
    int attempts = 0;
    int sends = 0;
    std::string state; // "OPEN", "USED" or "LOCKED"
    std::int64_t blockedUntil = 0;
    std::int64_t createdAt = 0;
};

struct Reservation {
    std::string accountNumber;
    std::int64_t leadId = 0;
    std::string onlineFee;
    std::string offlineFee;
    std::int64_t id = 0;
    std::int64_t createdAt = 0;
};

} // namespace sandbox
