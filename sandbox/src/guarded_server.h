#pragma once

#include "connection_limits.h"
#include "connection_stream.h"
#include "http_limits.h"
#include "log.h"

#include <httplib.h>

namespace sandbox {

// httplib's server with each connection served under HttpLimits: a cap per peer address, checked
// before anything is read, and deadlines for every part of an exchange. httplib still parses and
// routes every request; only the reading and writing of the connection are this class's own, and
// with a TLS context they go through TLS (httplib's SSLServer would read and write the connection
// itself, without these limits). Every request gets one line in the log.
class GuardedServer final : public httplib::Server {
public:
    // tls: null for plain HTTP; else it outlives the server.
    GuardedServer(const HttpLimits &limits, Log &log, SSL_CTX *tls);
    ~GuardedServer() override;
    GuardedServer(const GuardedServer &) = delete;
    GuardedServer &operator=(const GuardedServer &) = delete;

    // Stops listening and ends every connection's wait at once, slow clients' included.
    void stopAll();

private:
    bool process_and_close_socket(socket_t sock) override;
    // Answers a head that outgrew its limit: 414 for its request line, 431 for its headers.
    void refuseHead(ConnectionStream &stream, const std::string &client);
    // Time, client address, method, path (never its query, which may hold a token), status,
    // duration and request id, as one JSON object; nothing of headers or body.
    void logRequest(const std::string &client, const std::string &method, const std::string &path, int status);

    const HttpLimits m_limits;
    Log &m_log;
    SSL_CTX *const m_tls;
    ConnectionLimits m_perAddress;
    const int m_stopEvent;
};

} // namespace sandbox
