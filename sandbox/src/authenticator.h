#pragma once

#include "records.h"
#include "repository.h"
#include "token_service.h"

#include <httplib.h>

#include <optional>

namespace sandbox {

// Turns a bearer token into the application it names: a missing, forged, expired or revoked token,
// or one for an application this database does not hold, gives nothing.
class Authenticator {
public:
    Authenticator(const TokenService &tokens, Repository &repository) : m_tokens(tokens), m_repository(repository) {}

    std::optional<Lead> fromBearer(const httplib::Request &request) const;
    std::optional<Lead> fromToken(const std::string &token) const;

private:
    const TokenService &m_tokens;
    Repository &m_repository;
};

} // namespace sandbox
