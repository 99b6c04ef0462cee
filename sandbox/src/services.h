#pragma once

#include "clock.h"
#include "fault_injector.h"
#include "file_store.h"
#include "liveness_gate.h"
#include "log.h"
#include "otp_service.h"
#include "reference_data.h"
#include "repository.h"
#include "sms_gate.h"
#include "test_data.h"
#include "token_service.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sandbox {

// What the handler areas share. Owned by Sandbox; handlers hold a reference.
struct Services {
    const Clock &clock;
    Repository &repository;
    const TokenService &tokens;
    OtpService &otp;
    SmsGate &sms;
    OtpOutbox &outbox;
    const TestData &testData;
    FaultInjector &faults;
    Log &log;
    FileStore &files;
    LivenessGate &liveness;
    std::optional<std::string> partnerKey;
    CardOffer cardOffer;
    std::int64_t uploadBudgetBytes;
};

} // namespace sandbox
