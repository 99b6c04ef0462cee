#include "connection_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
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
                                   Duration writeTimeout)
    : m_socket(socket), m_stopEvent(stopEvent), m_limits(limits), m_readTimeout(readTimeout),
      m_writeTimeout(writeTimeout), m_buffer(bufferSize)
{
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
    if (m_begin == m_end && !wait(POLLIN, idle)) {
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

void ConnectionStream::finish()
{
    std::size_t left = unreadBody();
    if (left == 0 || left > m_limits.lingerBytes) {
        return;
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

bool ConnectionStream::is_readable() const
{
    return m_begin < m_end || wait(POLLIN, m_readTimeout);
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
    if (got > 0) {
        (m_phase == Phase::Head ? m_headBytes : m_bodyBytes) += static_cast<std::size_t>(got);
    }
    return got;
}

ssize_t ConnectionStream::write(const char *ptr, size_t size)
{
    if (m_phase != Phase::Answer) {
        enter(Phase::Answer, m_limits.answerTime);
    }
    if (!wait(POLLOUT, m_writeTimeout)) {
        return -1;
    }
    for (;;) {
        const ssize_t sent = send(m_socket, ptr, size, MSG_NOSIGNAL);
        if (sent >= 0 || errno != EINTR) {
            return sent;
        }
    }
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
