#include "guarded_server.h"

#include "connection_stream.h"

#include <cstdint>
#include <stdexcept>

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sandbox {

namespace {
std::string peerAddress(int socket)
{
    std::string address;
    int port = 0;
    ConnectionStream::describePeer(socket, address, port);
    return address;
}
} // namespace

GuardedServer::GuardedServer(const HttpLimits &limits)
    : m_limits(limits), m_perAddress(limits.connectionsPerAddress), m_stopEvent(eventfd(0, EFD_CLOEXEC))
{
    if (m_stopEvent < 0) {
        throw std::runtime_error("cannot create the server's stop event");
    }
    // httplib's own options add SO_REUSEPORT, with which a second server binds to the port this one
    // listens on, and the kernel spreads the connections between the two, each with its own count
    // per address. SO_REUSEADDR alone still lets a restart bind past the old connections' TIME_WAIT.
    set_socket_options([](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
}

GuardedServer::~GuardedServer()
{
    close(m_stopEvent);
}

void GuardedServer::stopAll()
{
    stop();
    const std::uint64_t one = 1;
    // The counter only ever needs to be non-zero; a full counter is as good.
    [[maybe_unused]] const auto written = ::write(m_stopEvent, &one, sizeof one);
}

bool GuardedServer::process_and_close_socket(socket_t sock)
{
    bool served = false;
    if (const auto slot = m_perAddress.admit(peerAddress(sock))) {
        using std::chrono::microseconds;
        using std::chrono::seconds;
        const auto timeout = [](time_t sec, time_t usec) {
            return std::chrono::duration_cast<ConnectionStream::Duration>(seconds(sec) + microseconds(usec));
        };
        ConnectionStream stream(sock, m_stopEvent, m_limits, timeout(read_timeout_sec_, read_timeout_usec_),
                                timeout(write_timeout_sec_, write_timeout_usec_));
        const auto idle = timeout(keep_alive_timeout_sec_, 0);
        const auto headReceived = [&stream](httplib::Request &request) {
            stream.headReceived(request.get_header_value<std::uint64_t>("Content-Length"));
        };
        for (auto left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
            if (!stream.waitForRequest(idle)) {
                break;
            }
            bool closed = false;
            served = process_request(stream, left == 1, closed, headReceived);
            // A body left unread would be taken for the start of the next request.
            if (!served || closed || stream.unreadBody() > 0) {
                break;
            }
        }
        stream.finish();
    }
    shutdown(sock, SHUT_RDWR);
    close(sock);
    return served;
}

} // namespace sandbox
