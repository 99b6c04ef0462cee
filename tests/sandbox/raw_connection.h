#pragma once

#include <chrono>
#include <functional>
#include <string>

// A plain TCP connection to the sandbox from a chosen loopback address (Linux routes all of
// 127.0.0.0/8 to the loopback device), for what no HTTP client sends: a head without its body, a
// head a byte at a time, a connection that never speaks.
class RawConnection {
public:
    RawConnection(const std::string &from, int port);
    ~RawConnection();
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool connected() const { return m_socket >= 0; }
    // False once the sandbox has closed or reset the connection.
    bool send(const std::string &bytes);
    // What arrives until the sandbox closes the connection, or until timeout; closedByPeer()
    // tells which of the two ended it.
    std::string readUntilClosed(std::chrono::milliseconds timeout);
    bool closedByPeer() const { return m_closedByPeer; }
    // One whole answer: its head and as much body as its Content-Length declares, leaving the
    // connection open for the next request; less when the sandbox closes first or on timeout.
    std::string readAnswer(std::chrono::milliseconds timeout);
    // Waits up to timeout for the sandbox to close the connection, ignoring what it sends.
    bool waitForClose(std::chrono::milliseconds timeout);

    // The status of an HTTP answer, 0 when there is none.
    static int statusOf(const std::string &answer);
    // The JSON body of an HTTP answer ("" when there is none).
    static std::string bodyOf(const std::string &answer);

private:
    // Reads until `complete` holds for what arrived, the sandbox closes, or timeout.
    std::string readUntil(std::chrono::milliseconds timeout, const std::function<bool(const std::string &)> &complete);

    int m_socket = -1;
    bool m_closedByPeer = false;
};
