#pragma once

#include "router.h"
#include "services.h"

#include <cstdint>
#include <optional>

namespace sandbox {

// The identity document pictures and the liveness video.
class UploadHandlers {
public:
    struct Kind;

    explicit UploadHandlers(Services &services) : m_services(services) {}
    void install(Router &router);

private:
    Json receive(Call &call, const Kind &kind);
    Json accept(Call &call, const Kind &kind, Lead &lead, Repository &repo);
    // Why the application may not store this many more bytes now, if it may not.
    std::optional<Json> refusal(const Call &call, const Lead &lead, std::int64_t bytes) const;

    Services &m_services;
};

} // namespace sandbox
