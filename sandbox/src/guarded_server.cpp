#include "guarded_server.h"

#include "api.h"
#include "request_trace.h"

#include <chrono>
#include <cstdint>
#include <ctime>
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

std::string utcNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[40];
    const auto length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}
} // namespace

GuardedServer::GuardedServer(const HttpLimits &limits, Log &log, SSL_CTX *tls)
    : m_limits(limits), m_log(log), m_tls(tls), m_perAddress(limits.connectionsPerAddress),
      m_stopEvent(eventfd(0, EFD_CLOEXEC))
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
    set_logger([this](const httplib::Request &request, const httplib::Response &response) {
        logRequest(request.remote_addr, request.method, request.path, response.status);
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
    const std::string client = peerAddress(sock);
    if (const auto slot = m_perAddress.admit(client)) {
        using std::chrono::microseconds;
        using std::chrono::seconds;
        const auto timeout = [](time_t sec, time_t usec) {
            return std::chrono::duration_cast<ConnectionStream::Duration>(seconds(sec) + microseconds(usec));
        };
        ConnectionStream stream(sock, m_stopEvent, m_limits, timeout(read_timeout_sec_, read_timeout_usec_),
                                timeout(write_timeout_sec_, write_timeout_usec_), m_tls);
        const auto idle = timeout(keep_alive_timeout_sec_, 0);
        const auto headReceived = [&stream](httplib::Request &request) {
            stream.headReceived(request.get_header_value<std::uint64_t>("Content-Length"));
        };
        for (auto left = stream.handshake() ? keep_alive_max_count_ : 0; left > 0 && svr_sock_ != INVALID_SOCKET;
             --left) {
            if (!stream.waitForRequest(idle)) {
                break;
            }
            RequestTrace::begin();
            bool closed = false;
            served = process_request(stream, left == 1, closed, headReceived);
            if (stream.headOverflow() != ConnectionStream::HeadOverflow::None) {
                refuseHead(stream, client);
                break;
            }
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

void GuardedServer::refuseHead(ConnectionStream &stream, const std::string &client)
{
    const bool inRequestLine = stream.headOverflow() == ConnectionStream::HeadOverflow::RequestLine;
    const std::string body = Json{
        {"status", "FAIL"},
        {"code", codes::tooLarge},
        {"message", texts::tooLarge},
        {"path", ""},
        {"requestId",
         RequestTrace::id()}}.dump();
    const char *reason = inRequestLine ? "414 URI Too Long" : "431 Request Header Fields Too Large";
    stream.refuseHead(std::string("HTTP/1.1 ") + reason +
                      "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    logRequest(client, "", "", inRequestLine ? 414 : 431);
}

void GuardedServer::logRequest(const std::string &client, const std::string &method, const std::string &path,
                               int status)
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(RequestTrace::elapsed()).count();
    const Json line{{"time", utcNow()},
                    {"client", client},
                    {"method", method},
                    {"path", path},
                    {"status", status},
                    {"durationMs", static_cast<double>(micros) / 1000.0},
                    {"requestId", RequestTrace::id()}};
    m_log.line(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace sandbox
