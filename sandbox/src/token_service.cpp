#include "token_service.h"

#include "crypto.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <stdexcept>

namespace sandbox {

namespace {
const std::string encodedHeader = crypto::base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})");

// The subject exactly as issue() writes it: a looser parse would take "2abc" (or "02", "+2", " 2")
// for application 2.
std::optional<std::int64_t> leadIdOf(const std::string &subject)
{
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(subject.data(), subject.data() + subject.size(), id);
    if (error != std::errc() || end != subject.data() + subject.size() || std::to_string(id) != subject) {
        return std::nullopt;
    }
    return id;
}
} // namespace

TokenService::TokenService(std::string secret, std::int64_t lifetimeSeconds, const Clock &clock)
    : m_secret(std::move(secret)), m_lifetime(lifetimeSeconds), m_clock(clock)
{
    if (m_secret.size() < 16) {
        throw std::invalid_argument("the token secret must have at least 16 bytes");
    }
}

std::string TokenService::issue(std::int64_t leadId, std::int64_t version) const
{
    const std::int64_t now = m_clock.nowSeconds();
    nlohmann::ordered_json payload{{"sub", std::to_string(leadId)},
                                   {"ver", version},
                                   {"iat", now},
                                   {"exp", now + m_lifetime},
                                   {"jti", crypto::randomHex(8)}};
    const std::string signingInput = encodedHeader + "." + crypto::base64UrlEncode(payload.dump());
    return signingInput + "." + crypto::base64UrlEncode(sign(signingInput));
}

std::optional<TokenClaims> TokenService::verify(const std::string &token) const
{
    const auto firstDot = token.find('.');
    const auto secondDot = firstDot == std::string::npos ? std::string::npos : token.find('.', firstDot + 1);
    if (secondDot == std::string::npos || token.find('.', secondDot + 1) != std::string::npos) {
        return std::nullopt;
    }
    if (token.compare(0, firstDot, encodedHeader) != 0 || firstDot != encodedHeader.size()) {
        return std::nullopt;
    }
    const std::string signingInput = token.substr(0, secondDot);
    const auto signature = crypto::base64UrlDecode(std::string_view(token).substr(secondDot + 1));
    if (!signature || !crypto::constantTimeEquals(*signature, sign(signingInput))) {
        return std::nullopt;
    }
    const auto payloadText =
        crypto::base64UrlDecode(std::string_view(token).substr(firstDot + 1, secondDot - firstDot - 1));
    if (!payloadText) {
        return std::nullopt;
    }
    const auto payload = nlohmann::json::parse(*payloadText, nullptr, false);
    if (!payload.is_object() || !payload.contains("sub") || !payload["sub"].is_string() || !payload.contains("exp") ||
        !payload["exp"].is_number_integer() || !payload.contains("ver") || !payload["ver"].is_number_integer()) {
        return std::nullopt;
    }
    const auto leadId = leadIdOf(payload["sub"].get<std::string>());
    if (!leadId) {
        return std::nullopt;
    }
    TokenClaims claims;
    claims.leadId = *leadId;
    claims.version = payload["ver"].get<std::int64_t>();
    claims.expiresAt = payload["exp"].get<std::int64_t>();
    if (claims.expiresAt <= m_clock.nowSeconds()) {
        return std::nullopt;
    }
    return claims;
}

std::string TokenService::sign(const std::string &signingInput) const
{
    return crypto::hmacSha256(m_secret, signingInput);
}

} // namespace sandbox
