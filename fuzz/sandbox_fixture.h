#pragma once

#include "authenticator.h"
#include "clock.h"
#include "repository.h"
#include "token_service.h"

#include <cstdint>

// The sandbox's token check over a database in memory that holds one application, with time
// standing still, so that a token the seeds carry stays valid for every run.
struct SandboxFixture {
    struct StillClock final : sandbox::Clock {
        std::int64_t nowSeconds() const override { return now; }
    };

    static constexpr std::int64_t now = 1'800'000'000;
    static constexpr std::int64_t lifetime = 900;
    static constexpr const char *secret = "fuzzing-secret-of-32-bytes------";

    StillClock clock;
    sandbox::TokenService tokens{secret, lifetime, clock};
    sandbox::Repository repository{":memory:"};
    sandbox::Authenticator authenticator{tokens, repository};
    std::int64_t leadId = repository.inTransaction([](sandbox::Repository &store) {
        sandbox::Lead lead;
        lead.pid = "001099000001";
        lead.phone = "0912345678";
        lead.channel = "MOBILE_KMW/android";
        lead.lastStep = "STEP_1";
        return store.insertLead(lead);
    });

    static SandboxFixture &instance()
    {
        static SandboxFixture fixture;
        return fixture;
    }
};
