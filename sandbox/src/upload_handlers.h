#pragma once

#include "router.h"
#include "services.h"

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

    Services &m_services;
};

} // namespace sandbox
