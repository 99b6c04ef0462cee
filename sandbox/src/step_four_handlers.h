#pragma once

#include "router.h"
#include "services.h"

namespace sandbox {

// The lead as step four reads it, the static lists, the introducer lookup, and the two forms.
class StepFourHandlers {
public:
    explicit StepFourHandlers(Services &services) : m_services(services) {}
    void install(Router &router);

private:
    Json leadForPersonalInfo(Call &call);
    Json leadForServices(Call &call);
    Json provinces(Call &call);
    Json cards(Call &call);
    Json introducer(Call &call);
    Json submitPersonalInfo(Call &call);
    Json submitServices(Call &call);

    Services &m_services;
};

} // namespace sandbox
