#pragma once

#include "router.h"
#include "services.h"

namespace sandbox {

// Search, reservation and release of special account numbers, and the choice of the phone number.
class StepTwoHandlers {
public:
    explicit StepTwoHandlers(Services &services) : m_services(services) {}
    void install(Router &router);

private:
    Json search(Call &call);
    Json select(Call &call);
    Json unselect(Call &call);

    Services &m_services;
};

// Refuses changes to an application that is already complete.
void requireOpen(const Lead &lead);

} // namespace sandbox
