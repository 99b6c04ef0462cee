#pragma once

#include "clock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sandbox {

struct TokenClaims {
    std::int64_t leadId = 0;
    std::int64_t version = 0; // the application's token version when it was issued
    std::int64_t expiresAt = 0;
};

// Compact HS256 tokens: header.payload.signature, each base64url. The header is fixed, so a token
// naming another algorithm is refused before its signature is looked at.
class TokenService {
public:
    TokenService(std::string secret, std::int64_t lifetimeSeconds, const Clock &clock);

    std::string issue(std::int64_t leadId, std::int64_t version = 0) const;
    std::optional<TokenClaims> verify(const std::string &token) const;

private:
    std::string sign(const std::string &signingInput) const;

    std::string m_secret;
    std::int64_t m_lifetime;
    const Clock &m_clock;
};

} // namespace sandbox
