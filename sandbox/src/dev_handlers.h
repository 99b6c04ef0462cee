#pragma once

#include "router.h"
#include "services.h"

namespace sandbox {

// Development aids, answered to loopback peers only: the last OTP sent to a phone, the identity a
// document reading finds, refusals of the face check, planned faults, and an application put
// straight at step four.
class DevHandlers {
public:
    explicit DevHandlers(Services &services) : m_services(services) {}
    void install(Router &router);

private:
    Json latestOtp(Call &call);
    Json setFault(Call &call);
    Json setIdentity(Call &call);
    Json refuseLiveness(Call &call);
    Json putAtStepFour(Call &call);

    Services &m_services;
};

} // namespace sandbox
