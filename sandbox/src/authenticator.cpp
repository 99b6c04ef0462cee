#include "authenticator.h"

namespace sandbox {

std::optional<Lead> Authenticator::fromBearer(const httplib::Request &request) const
{
    static const std::string prefix = "Bearer ";
    const std::string header = request.get_header_value("Authorization");
    if (header.rfind(prefix, 0) != 0) {
        return std::nullopt;
    }
    return fromToken(header.substr(prefix.size()));
}

std::optional<Lead> Authenticator::fromToken(const std::string &token) const
{
    const auto claims = m_tokens.verify(token);
    if (!claims) {
        return std::nullopt;
    }
    auto lead = m_repository.read([&](Repository &repository) { return repository.leadById(claims->leadId); });
    // A token issued before the application's version last moved (its completion, a phone change)
    // is refused like an expired one.
    if (!lead || lead->tokenVersion != claims->version) {
        return std::nullopt;
    }
    return lead;
}

} // namespace sandbox
