#include "sandbox.h"

#include "crypto.h"
#include "dev_handlers.h"
#include "final_step_handlers.h"
#include "page_handlers.h"
#include "stand_in_pages.h"
#include "step_four_handlers.h"
#include "step_one_handlers.h"
#include "step_two_handlers.h"
#include "upload_handlers.h"

#include <filesystem>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace sandbox {

namespace {
std::string secretOrRandom(const std::string &secret)
{
    return secret.empty() ? crypto::randomHex(32) : secret;
}

std::unique_ptr<TlsIdentity> tlsIdentity(const SandboxConfig &config)
{
    if (!config.tls) {
        return nullptr;
    }
    const std::filesystem::path folder = !config.tlsFolder.empty()
                                             ? std::filesystem::path(config.tlsFolder)
                                             : std::filesystem::path(config.databasePath).parent_path();
    return std::make_unique<TlsIdentity>(folder.empty() ? std::filesystem::current_path() : folder, config.host);
}
// The packaged httplib listens with a backlog of five, so a burst of clients that connect at once
// has connections dropped or reset before the accept loop sees them. Linux lets listen() be called
// again on a listening socket to change its backlog; find ours by its bound port.
void widenBacklog(int port)
{
    for (int fd = 0; fd < 1024; ++fd) {
        int listening = 0;
        socklen_t length = sizeof listening;
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) != 0 || listening == 0) {
            continue;
        }
        sockaddr_storage address{};
        socklen_t addressLength = sizeof address;
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&address), &addressLength) != 0) {
            continue;
        }
        const auto boundPort =
            address.ss_family == AF_INET    ? ntohs(reinterpret_cast<const sockaddr_in *>(&address)->sin_port)
            : address.ss_family == AF_INET6 ? ntohs(reinterpret_cast<const sockaddr_in6 *>(&address)->sin6_port)
                                            : 0;
        if (boundPort == port) {
            listen(fd, SOMAXCONN);
        }
    }
}
} // namespace

struct Sandbox::Handlers {
    Handlers(Services &services, const Authenticator &authenticator)
        : stepOne(services), stepTwo(services), uploads(services), stepFour(services), finalStep(services),
          pages(services, authenticator), dev(services)
    {
    }
    void install(Router &router)
    {
        stepOne.install(router);
        stepTwo.install(router);
        uploads.install(router);
        stepFour.install(router);
        finalStep.install(router);
        pages.install(router);
        standIns.install(router);
        dev.install(router);
    }
    StepOneHandlers stepOne;
    StepTwoHandlers stepTwo;
    UploadHandlers uploads;
    StepFourHandlers stepFour;
    FinalStepHandlers finalStep;
    PageHandlers pages;
    StandInPages standIns;
    DevHandlers dev;
};

Sandbox::Sandbox(SandboxConfig config)
    : m_config(std::move(config)), m_clock(m_config.clock ? *m_config.clock : m_systemClock), m_log(m_config.logSink),
      m_repository(m_config.databasePath),
      m_tokens(secretOrRandom(m_config.secret), m_config.tokenLifetimeSeconds, m_clock),
      m_otp(m_clock, crypto::randomHex(32), m_config.fixedOtp, m_config.otp, m_log, m_outbox),
      m_sms(m_otp, m_clock, m_config.otp),
      m_files(m_config.filesDirectory.empty() ? m_config.databasePath + ".files" : m_config.filesDirectory),
      m_authenticator(m_tokens, m_repository), m_services{m_clock,
                                                          m_repository,
                                                          m_tokens,
                                                          m_otp,
                                                          m_sms,
                                                          m_outbox,
                                                          m_config.testData,
                                                          m_faults,
                                                          m_log,
                                                          m_files,
                                                          m_liveness,
                                                          m_config.partnerKey,
                                                          m_config.cardOffer,
                                                          m_config.uploadBudgetBytes},
      m_tlsIdentity(tlsIdentity(m_config)),
      m_server(m_config.limits, m_log, m_tlsIdentity ? m_tlsIdentity->context() : nullptr),
      m_router(m_server, m_authenticator, m_faults, m_log, m_config.limits.maxHeaders),
      m_handlers(std::make_unique<Handlers>(m_services, m_authenticator))
{
    const int threads = m_config.threads;
    m_server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // An answer goes out as its head and then its body; with Nagle's algorithm the body waits for
    // the client's delayed acknowledgement of the head, 40 ms on Linux.
    m_server.set_tcp_nodelay(true);
    m_server.set_keep_alive_timeout(5);
    m_server.set_read_timeout(30);
    m_server.set_write_timeout(30);
    // An upload or a replacement that a kill ended leaves a file no record names.
    m_files.sweep(m_repository.inTransaction([](Repository &repository) { return repository.storedNames(); }));
    m_handlers->install(m_router);
    // Each path's own limit is checked before its body is read; this one holds for what httplib
    // reads on its own.
    m_server.set_payload_max_length(m_router.largestBody());
}

Sandbox::~Sandbox()
{
    stop();
}

int Sandbox::start()
{
    if (m_config.port == 0) {
        m_port = m_server.bind_to_any_port(m_config.host);
    } else {
        m_port = m_server.bind_to_port(m_config.host, m_config.port) ? m_config.port : -1;
    }
    if (m_port <= 0) {
        throw std::runtime_error("cannot listen on " + m_config.host + ":" + std::to_string(m_config.port));
    }
    widenBacklog(m_port);
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() is a no-op until the listening loop has begun, so do not hand out a server that
    // could not be stopped yet.
    while (!m_server.is_running()) {
        std::this_thread::yield();
    }
    return m_port;
}

void Sandbox::stop()
{
    m_server.stopAll();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

std::string Sandbox::baseUrl() const
{
    return (m_tlsIdentity ? "https://" : "http://") + m_config.host + ":" + std::to_string(m_port) + "/";
}

std::string Sandbox::tlsPin() const
{
    return m_tlsIdentity ? m_tlsIdentity->pin() : std::string();
}

} // namespace sandbox
