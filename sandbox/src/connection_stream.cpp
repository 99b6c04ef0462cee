#include "connection_stream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>

#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace sandbox {

namespace {
constexpr std::size_t bufferSize = 16 * 1024;

using AddressOf = int (*)(int, sockaddr *, socklen_t *);

void describe(int socket, AddressOf addressOf, std::string &ip, int &port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ip.clear();
    port = -1;
    if (addressOf(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        return;
    }
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto *v4 = reinterpret_cast<const sockaddr_in *>(&address);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto *v6 = reinterpret_cast<const sockaddr_in6 *>(&address);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    ip = text;
}
} // namespace

ConnectionStream::ConnectionStream(int socket, int stopEvent, const HttpLimits &limits, Duration readTimeout,
                                   Duration writeTimeout, SSL_CTX *tls)
    : m_socket(socket), m_stopEvent(stopEvent), m_limits(limits), m_readTimeout(readTimeout),
      m_writeTimeout(writeTimeout), m_buffer(bufferSize)
{
    if (tls == nullptr) {
        return;
    }
    // A TLS record that arrives a byte at a time must not block a read past its deadline: the
    // session reads a non-blocking socket and says what it waits for.
    fcntl(m_socket, F_SETFL, fcntl(m_socket, F_GETFL) | O_NONBLOCK);
    m_tls = SSL_new(tls);
    if (m_tls == nullptr || SSL_set_fd(m_tls, m_socket) != 1) {
        throw std::runtime_error("cannot start a TLS session");
    }
    SSL_set_mode(m_tls, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
}

ConnectionStream::~ConnectionStream()
{
    SSL_free(m_tls);
}

bool ConnectionStream::handshake()
{
    if (m_tls == nullptr) {
        return true;
    }
    enter(Phase::Head, m_limits.headTime);
    for (;;) {
        const int result = SSL_accept(m_tls);
        if (result == 1) {
            return true;
        }
        if (!waitForTls(result)) {
            return false;
        }
    }
}

bool ConnectionStream::waitForTls(int result) const
{
    switch (SSL_get_error(m_tls, result)) {
    case SSL_ERROR_WANT_READ:
        return wait(POLLIN, m_readTimeout);
    case SSL_ERROR_WANT_WRITE:
        return wait(POLLOUT, m_writeTimeout);
    default:
        return false;
    }
}

bool ConnectionStream::hasBuffered() const
{
    return m_begin < m_end || (m_tls != nullptr && SSL_pending(m_tls) > 0);
}

void ConnectionStream::enter(Phase phase, Duration allowed)
{
    m_phase = phase;
    m_deadline = Clock::now() + allowed;
}

bool ConnectionStream::waitForRequest(Duration idle)
{
    m_phase = Phase::Idle;
    m_headBytes = 0;
    m_declaredBody = 0;
    m_bodyBytes = 0;
    m_requestLineEnded = false;
    if (!hasBuffered() && !wait(POLLIN, idle)) {
        return false;
    }
    enter(Phase::Head, m_limits.headTime);
    return true;
}

void ConnectionStream::headReceived(std::size_t declaredBody)
{
    m_declaredBody = declaredBody;
    enter(Phase::Body, m_limits.bodyTime);
}

std::size_t ConnectionStream::unreadBody() const
{
    return m_declaredBody > m_bodyBytes ? m_declaredBody - m_bodyBytes : 0;
}

bool ConnectionStream::refuseHead(const std::string &answer)
{
    m_refusingHead = true;
    for (std::size_t sent = 0; sent < answer.size();) {
        const ssize_t written = write(answer.data() + sent, answer.size() - sent);
        if (written <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

void ConnectionStream::finish()
{
    // An oversized head has no length: what follows it is read until the client stops or the
    // linger's bounds end it.
    std::size_t left = m_headOverflow != HeadOverflow::None ? m_limits.lingerBytes : unreadBody();
    if (left == 0 || left > m_limits.lingerBytes) {
        return;
    }
    if (m_tls != nullptr) {
        SSL_shutdown(m_tls);
    }
    shutdown(m_socket, SHUT_WR);
    enter(Phase::Body, m_limits.lingerTime);
    left -= std::min(left, m_end - m_begin);
    m_begin = m_end;
    while (left > 0) {
        const ssize_t got = receive(m_buffer.data(), std::min(left, m_buffer.size()));
        if (got <= 0) {
            return;
        }
        left -= static_cast<std::size_t>(got);
    }
}

bool ConnectionStream::wait(short events, Duration timeout) const
{
    const auto until = m_phase == Phase::Idle ? Clock::now() + timeout : std::min(Clock::now() + timeout, m_deadline);
    for (;;) {
        const auto left = std::chrono::duration_cast<Duration>(until - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        pollfd watched[2] = {{m_socket, events, 0}, {m_stopEvent, POLLIN, 0}};
        const int ready = poll(watched, 2, static_cast<int>(std::min<long long>(left, 60'000)));
        if (ready < 0 && errno != EINTR) {
            return false;
        }
        if (ready > 0) {
            return watched[1].revents == 0;
        }
    }
}

ssize_t ConnectionStream::receive(char *ptr, size_t size)
{
    if (m_tls != nullptr) {
        for (;;) {
            const int got = SSL_read(m_tls, ptr, static_cast<int>(std::min<size_t>(size, INT_MAX)));
            if (got > 0) {
                return got;
            }
            if (SSL_get_error(m_tls, got) == SSL_ERROR_ZERO_RETURN) {
                return 0;
            }
            if (!waitForTls(got)) {
                return -1;
            }
        }
    }
    if (!wait(POLLIN, m_readTimeout)) {
        return -1;
    }
    for (;;) {
        const ssize_t got = recv(m_socket, ptr, size, 0);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

ssize_t ConnectionStream::send(const char *ptr, size_t size)
{
    if (m_tls != nullptr) {
        for (;;) {
            const int sent = SSL_write(m_tls, ptr, static_cast<int>(std::min<size_t>(size, INT_MAX)));
            if (sent > 0) {
                return sent;
            }
            if (!waitForTls(sent)) {
                return -1;
            }
        }
    }
    if (!wait(POLLOUT, m_writeTimeout)) {
        return -1;
    }
    for (;;) {
        const ssize_t sent = ::send(m_socket, ptr, size, MSG_NOSIGNAL);
        if (sent >= 0 || errno != EINTR) {
            return sent;
        }
    }
}

bool ConnectionStream::is_readable() const
{
    return hasBuffered() || wait(POLLIN, m_readTimeout);
}

bool ConnectionStream::is_writable() const
{
    return wait(POLLOUT, m_writeTimeout);
}

ssize_t ConnectionStream::read(char *ptr, size_t size)
{
    if (m_phase == Phase::Head) {
        // A head past its limit fails the parse, so no header line or header count grows without end.
        if (m_headBytes >= m_limits.maxHeadBytes) {
            m_headOverflow = m_requestLineEnded ? HeadOverflow::Headers : HeadOverflow::RequestLine;
            return -1;
        }
        size = std::min(size, m_limits.maxHeadBytes - m_headBytes);
    } else {
        // Past the head, only the declared body: a body sent without a length ends at once, and
        // what follows it stays for the next request.
        if (m_bodyBytes >= m_declaredBody) {
            return 0;
        }
        size = std::min(size, m_declaredBody - m_bodyBytes);
    }
    ssize_t got = 0;
    if (m_begin < m_end) {
        got = static_cast<ssize_t>(std::min(size, m_end - m_begin));
        std::memcpy(ptr, m_buffer.data() + m_begin, static_cast<std::size_t>(got));
        m_begin += static_cast<std::size_t>(got);
    } else if (size >= m_buffer.size()) {
        got = receive(ptr, size);
    } else {
        // The parser reads the head a byte at a time: fill the buffer once for many of those.
        const ssize_t filled = receive(m_buffer.data(), m_buffer.size());
        if (filled <= 0) {
            return filled;
        }
        m_begin = 0;
        m_end = static_cast<std::size_t>(filled);
        got = static_cast<ssize_t>(std::min(size, m_end));
        std::memcpy(ptr, m_buffer.data(), static_cast<std::size_t>(got));
        m_begin = static_cast<std::size_t>(got);
    }
    if (got > 0 && m_phase == Phase::Head) {
        m_headBytes += static_cast<std::size_t>(got);
        m_requestLineEnded = m_requestLineEnded || std::memchr(ptr, '\n', static_cast<std::size_t>(got)) != nullptr;
    } else if (got > 0) {
        m_bodyBytes += static_cast<std::size_t>(got);
    }
    return got;
}

ssize_t ConnectionStream::write(const char *ptr, size_t size)
{
    if (m_headOverflow != HeadOverflow::None && !m_refusingHead) {
        return -1;
    }
    if (m_phase != Phase::Answer) {
        enter(Phase::Answer, m_limits.answerTime);
    }
    return send(ptr, size);
}

void ConnectionStream::get_remote_ip_and_port(std::string &ip, int &port) const
{
    describePeer(m_socket, ip, port);
}

void ConnectionStream::describePeer(int socket, std::string &ip, int &port)
{
    describe(socket, getpeername, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string &ip, int &port) const
{
    describe(m_socket, getsockname, ip, port);
}

} // namespace sandbox
