#pragma once

#include "api.h"
#include "authenticator.h"
#include "fault_injector.h"
#include "log.h"

#include <httplib.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace sandbox {

enum class Access {
    Public,      // service path, no token; the client's channel headers are required
    Private,     // service path with a valid bearer token
    Open,        // pages and pictures opened by a web view or image loader
    Development, // answers loopback peers only
};

// Exact-path dispatch. The paths are matched as sent, so "//user-api/..." and "/user-api/..." are
// different routes. Unknown paths, wrong methods, oversized bodies and every exception become
// "FAIL" answers; nothing a client sends can escape as a crash. What the head of a request alone
// decides (too many headers, a body without a length or over the path's limit, a large body from a
// caller who may not send it, a planned fault) is answered before any of the body is read.
class Router {
public:
    using JsonHandler = std::function<Json(Call &)>;
    using RawHandler = std::function<void(Call &)>;

    // Requests with more than maxHeaders headers are refused from their head.
    Router(httplib::Server &server, const Authenticator &authenticator, FaultInjector &faults, Log &log,
           std::size_t maxHeaders);

    void json(const std::string &method, const std::string &path, Access access, JsonHandler handler,
              std::size_t maxBody = defaultMaxBody);
    void raw(const std::string &method, const std::string &path, Access access, RawHandler handler,
             std::size_t maxBody = defaultMaxBody);

    static constexpr std::size_t defaultMaxBody = 64 * 1024;
    static bool isLoopback(const std::string &address);
    // The largest body any route takes.
    std::size_t largestBody() const;

private:
    struct Route {
        Access access;
        std::size_t maxBody;
        RawHandler handler;
    };

    const Route *find(const httplib::Request &request, bool &pathKnown) const;
    httplib::Server::HandlerResponse preRoute(const httplib::Request &request, httplib::Response &response);
    bool refusedFromHead(Call &call);
    void dispatch(const httplib::Request &request, httplib::Response &response);
    bool admit(const Route &route, Call &call);

    const Authenticator &m_authenticator;
    FaultInjector &m_faults;
    Log &m_log;
    const std::size_t m_maxHeaders;
    std::map<std::pair<std::string, std::string>, Route> m_routes;
};

void sendJson(httplib::Response &response, int status, const Json &body);

} // namespace sandbox
