/*
 * Opens a blocking IPv4 socket bound to a chosen source address and moves raw bytes over it, with
 * no HTTP client between. The reading methods share one loop, readUntil, and differ in the test
 * that tells it to stop. A socket of -1 stands for a failed connection, and sending and reading
 * check for it first. Once the peer's close has been seen, m_closedByPeer stays set and later
 * reads return an empty string at once.
 */
#include "raw_connection.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

RawConnection::RawConnection(const std::string &from, int port)
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &source.sin_addr);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
    // Binding before connecting is what makes the server see `from` as the client address; the
    // source port stays zero, so the kernel picks one.
    if (m_socket < 0 || bind(m_socket, reinterpret_cast<const sockaddr *>(&source), sizeof source) != 0 ||
        connect(m_socket, reinterpret_cast<const sockaddr *>(&target), sizeof target) != 0) {
        if (m_socket >= 0) {
            close(m_socket);
        }
        m_socket = -1;
    }
}

RawConnection::~RawConnection()
{
    if (m_socket >= 0) {
        close(m_socket);
    }
}

bool RawConnection::send(const std::string &bytes)
{
    std::size_t offset = 0;
    while (m_socket >= 0 && offset < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE could end the test process. The kernel may also take fewer bytes than offered,
        // hence the offset.
        const ssize_t sent = ::send(m_socket, bytes.data() + offset, bytes.size() - offset, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        offset += static_cast<std::size_t>(sent);
    }
    return m_socket >= 0;
}

std::string RawConnection::readUntilClosed(std::chrono::milliseconds timeout)
{
    return readUntil(timeout, [](const std::string &) { return false; });
}

std::string RawConnection::readAnswer(std::chrono::milliseconds timeout)
{
    // For "HTTP/1.1 200 OK", "Content-Length: 5" and the body "hello", headEnd is 34, so the
    // answer is whole at 34 + 4 + 5 = 43 bytes. A head without the field counts as having no body.
    return readUntil(timeout, [](const std::string &received) {
        const auto headEnd = received.find("\r\n\r\n");
        if (headEnd == std::string::npos) {
            return false;
        }
        std::string headText = received.substr(0, headEnd + 2);
        std::transform(headText.begin(), headText.end(), headText.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The leading line break in the needle matches the name only at the start of a header
        // line, and the lowercase copy makes the match ignore case.
        const auto field = headText.find("\r\ncontent-length:");
        const std::size_t length =
            field == std::string::npos ? 0 : std::stoul(headText.substr(field + std::strlen("\r\ncontent-length:")));
        return received.size() >= headEnd + 4 + length;
    });
}

std::string RawConnection::readUntil(std::chrono::milliseconds timeout,
                                     const std::function<bool(const std::string &)> &complete)
{
    std::string received;
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (m_socket >= 0 && !m_closedByPeer && !complete(received)) {
        // Measured against a fixed deadline, so a peer that trickles bytes can't stretch the
        // timeout.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        pollfd watched{m_socket, POLLIN, 0};
        if (left <= 0 || poll(&watched, 1, static_cast<int>(left)) == 0) {
            break;
        }
        char buffer[16 * 1024];
        const ssize_t got = recv(m_socket, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            m_closedByPeer = true;
        } else {
            received.append(buffer, static_cast<std::size_t>(got));
        }
    }
    return received;
}

bool RawConnection::waitForClose(std::chrono::milliseconds timeout)
{
    // Pending bytes have to be drained, since recv reports the close only after them.
    readUntilClosed(timeout);
    return m_closedByPeer;
}

int RawConnection::statusOf(const std::string &answer)
{
    // The prefix fills 9 characters and the code the next 3, so fewer than 12 can't hold a status.
    if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) {
        return 0;
    }
    return std::stoi(answer.substr(9, 3));
}

std::string RawConnection::bodyOf(const std::string &answer)
{
    const auto end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}
