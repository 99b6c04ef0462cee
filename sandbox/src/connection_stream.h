#pragma once

#include "http_limits.h"

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace sandbox {

// One accepted connection as httplib's request parser reads it, with a deadline for each part of an
// exchange (head, body, answer) on top of the time-out of each single read or write. A client that
// sends a byte a second passes every per-read time-out; the deadline ends it all the same. Every
// wait also ends when the server stops, so stopping does not wait for slow clients. With a TLS
// context the same reads and writes go through a TLS session on the socket.
class ConnectionStream final : public httplib::Stream {
public:
    using Duration = std::chrono::milliseconds;
    // Where a head that outgrew its limit stopped: in its request line, or in its headers.
    enum class HeadOverflow { None, RequestLine, Headers };

    // tls: null for plain HTTP.
    ConnectionStream(int socket, int stopEvent, const HttpLimits &limits, Duration readTimeout, Duration writeTimeout,
                     SSL_CTX *tls);
    ~ConnectionStream() override;
    ConnectionStream(const ConnectionStream &) = delete;
    ConnectionStream &operator=(const ConnectionStream &) = delete;

    // The TLS handshake, within the head's deadline; true at once for plain HTTP.
    bool handshake();

    // Waits up to idle for the next request's first byte; its head's deadline starts then.
    bool waitForRequest(Duration idle);
    // The head has been parsed; the body, of the declared length, gets its own deadline.
    void headReceived(std::size_t declaredBody);
    // Body bytes the client declared and that nobody read (a request refused from its head).
    std::size_t unreadBody() const;
    HeadOverflow headOverflow() const { return m_headOverflow; }
    // Sends the whole answer to a head that outgrew its limit. Until then nothing is written after
    // such a head: httplib's own answer to it (a bare 400, or none for a request line) is dropped.
    bool refuseHead(const std::string &answer);
    // Reads and drops an unread body (or the rest of an oversized head) no larger than the limits
    // allow, then closes for writing, so the client reads the answer instead of a reset. A larger
    // body is left for the reset.
    void finish();

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char *ptr, size_t size) override;
    ssize_t write(const char *ptr, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override { return m_socket; }

    static void describePeer(int socket, std::string &ip, int &port);

private:
    enum class Phase { Idle, Head, Body, Answer };
    using Clock = std::chrono::steady_clock;

    void enter(Phase phase, Duration allowed);
    // Polls the socket for events until the sooner of the step's time-out and the deadline;
    // false on time-out, error, or a stop of the server.
    bool wait(short events, Duration timeout) const;
    ssize_t receive(char *ptr, size_t size);
    ssize_t send(const char *ptr, size_t size);
    // Waits for what a TLS call asked for; false on time-out.
    bool waitForTls(int result) const;
    bool hasBuffered() const;

    const int m_socket;
    const int m_stopEvent;
    const HttpLimits &m_limits;
    const Duration m_readTimeout;
    const Duration m_writeTimeout;
    Phase m_phase = Phase::Idle;
    Clock::time_point m_deadline;
    std::size_t m_headBytes = 0;
    std::size_t m_declaredBody = 0;
    std::size_t m_bodyBytes = 0;
    bool m_requestLineEnded = false;
    HeadOverflow m_headOverflow = HeadOverflow::None;
    bool m_refusingHead = false;
    SSL *m_tls = nullptr;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
};

} // namespace sandbox
