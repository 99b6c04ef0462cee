#pragma once

#include "router.h"
#include "services.h"

namespace sandbox {

// The final OTP: sent once both forms are in, confirmed against the session of the verified phone,
// and answered with the new account's details.
class FinalStepHandlers {
public:
    explicit FinalStepHandlers(Services &services) : m_services(services) {}
    void install(Router &router);

private:
    Json requestOtp(Call &call);
    Json confirm(Call &call);
    std::string allocateAccountNumber(Repository &repo, const Lead &lead) const;

    Services &m_services;
};

} // namespace sandbox
