#pragma once

#include "router.h"
#include "services.h"

#include <string>
#include <vector>

namespace sandbox {

// Register, update-phone and the phone OTP confirmation.
class StepOneHandlers {
public:
    explicit StepOneHandlers(Services &services) : m_services(services) {}
    void install(Router &router);

private:
    struct Identity {
        std::string phone;
        std::string pid;
        std::string channel;
    };
    Identity readIdentity(const Call &call, const JsonBody &body) const;
    Json submit(Call &call, bool changePhone);
    Json decide(Call &call, bool changePhone);
    Json confirm(Call &call);
    Json sendOtp(Call &call, const Identity &who, const std::optional<Lead> &lead, const char *code,
                 const char *purpose, Repository &repo);
    // Moves the application to a new phone's holder; the stored names of the files it no longer has.
    std::vector<std::string> handOver(Lead &lead, Repository &repo) const;

    Services &m_services;
};

} // namespace sandbox
