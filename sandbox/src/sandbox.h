#pragma once

#include "authenticator.h"
#include "clock.h"
#include "fault_injector.h"
#include "file_store.h"
#include "guarded_server.h"
#include "http_limits.h"
#include "liveness_gate.h"
#include "log.h"
#include "otp_service.h"
#include "reference_data.h"
#include "repository.h"
#include "router.h"
#include "services.h"
#include "sms_gate.h"
#include "test_data.h"
#include "tls_identity.h"
#include "token_service.h"

#include <httplib.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace sandbox {

struct SandboxConfig {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string databasePath;
    std::string filesDirectory; // empty: the database path followed by ".files"
    std::string secret;         // empty: a random secret for this run only
    std::optional<std::string> fixedOtp;
    std::optional<std::string> partnerKey; // empty: any well-formed partner key
    std::int64_t tokenLifetimeSeconds = 1800;
    int threads = 256;
    HttpLimits limits;
    OtpPolicy otp;
    TestData testData;
    CardOffer cardOffer = CardOffer::Several;
    // What one application may store of pictures and videos over its life, replaced ones included:
    // a customer's retakes fit many times over, a script's loop of uploads does not.
    std::int64_t uploadBudgetBytes = 100 * 1024 * 1024;
    // HTTPS with a certificate kept in tlsFolder (empty: the database's folder).
    bool tls = false;
    std::string tlsFolder;
    const Clock *clock = nullptr; // null: the system clock
    Log::Sink logSink;            // null: standard error
};

// The local onboarding service: binds, serves on its own thread until stop() or destruction.
class Sandbox {
public:
    explicit Sandbox(SandboxConfig config);
    ~Sandbox();
    Sandbox(const Sandbox &) = delete;
    Sandbox &operator=(const Sandbox &) = delete;

    // Binds and starts serving; returns the port. Throws when the address cannot be bound.
    int start();
    void stop();

    int port() const { return m_port; }
    std::string baseUrl() const;
    // The certificate's pin with TLS, else "".
    std::string tlsPin() const;
    Repository &repository() { return m_repository; }

private:
    SandboxConfig m_config;
    SystemClock m_systemClock;
    const Clock &m_clock;
    Log m_log;
    Repository m_repository;
    TokenService m_tokens;
    OtpOutbox m_outbox;
    OtpService m_otp;
    SmsGate m_sms;
    FaultInjector m_faults;
    FileStore m_files;
    LivenessGate m_liveness;
    Authenticator m_authenticator;
    Services m_services;
    std::unique_ptr<TlsIdentity> m_tlsIdentity;
    GuardedServer m_server;
    Router m_router;
    struct Handlers;
    std::unique_ptr<Handlers> m_handlers;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace sandbox
