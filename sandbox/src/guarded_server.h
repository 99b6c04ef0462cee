#pragma once

#include "connection_limits.h"
#include "http_limits.h"

#include <httplib.h>

namespace sandbox {

// httplib's server with each connection served under HttpLimits: a cap per peer address, checked
// before anything is read, and deadlines for every part of an exchange. httplib still parses and
// routes every request; only the reading and writing of the connection are this class's own.
class GuardedServer final : public httplib::Server {
public:
    explicit GuardedServer(const HttpLimits &limits);
    ~GuardedServer() override;
    GuardedServer(const GuardedServer &) = delete;
    GuardedServer &operator=(const GuardedServer &) = delete;

    // Stops listening and ends every connection's wait at once, slow clients' included.
    void stopAll();

private:
    bool process_and_close_socket(socket_t sock) override;

    const HttpLimits m_limits;
    ConnectionLimits m_perAddress;
    const int m_stopEvent;
};

} // namespace sandbox
