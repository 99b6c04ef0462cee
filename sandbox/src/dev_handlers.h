#pragma once

#include "router.h"
#include "services.h"

namespace sandbox {

// Development aids, answered to loopback peers only: the last OTP sent to a phone, planned faults.
class DevHandlers {
public:
    explicit DevHandlers(Services &services) : m_services(services) {}
    void install(Router &router);

private:
    Json latestOtp(Call &call);
    Json setFault(Call &call);

    Services &m_services;
};

} // namespace sandbox
