#include "router.h"

#include "request_trace.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace sandbox {

namespace {
constexpr std::array<const char *, 2> clientIds{"MOBILE_KMW/ios", "MOBILE_KMW/android"};

// httplib adds REMOTE_ADDR, REMOTE_PORT, LOCAL_ADDR and LOCAL_PORT to the headers a client sent.
constexpr std::size_t serverAddedHeaders = 4;

bool isClientId(const std::string &value)
{
    // The match is exact and case-sensitive; a missing header arrives as an empty string and
    // matches neither entry.
    for (const char *id : clientIds) {
        if (value == id) {
            return true;
        }
    }
    return false;
}
} // namespace

void sendJson(httplib::Response &response, int status, const Json &body)
{
    response.status = status;
    // The replace handler swaps invalid UTF-8 for U+FFFD. The default would throw, and sendJson
    // also runs inside catch blocks, where a second exception would leave the router.
    response.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json; charset=utf-8");
}

bool Router::isLoopback(const std::string &address)
{
    return address.rfind("127.", 0) == 0 || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
}

Router::Router(httplib::Server &server, const Authenticator &authenticator, FaultInjector &faults, Log &log,
               std::size_t maxHeaders)
    : m_authenticator(authenticator), m_faults(faults), m_log(log), m_maxHeaders(maxHeaders)
{
    server.set_pre_routing_handler(
        [this](const httplib::Request &request, httplib::Response &response) { return preRoute(request, response); });
    const auto handler = [this](const httplib::Request &request, httplib::Response &response) {
        dispatch(request, response);
    };
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Delete(".*", handler);
    server.Patch(".*", handler);
    server.Options(".*", handler);
    // httplib answers some malformed requests itself (bad request line, body over the global
    // limit); give those the same envelope as every other refusal.
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request &request, httplib::Response &response) {
            // httplib calls this for error statuses set by the router too; a body already present
            // is kept as it is.
            if (!response.body.empty()) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            const bool tooLarge = response.status == 413;
            sendJson(response, response.status,
                     Json{{"status", "FAIL"},
                          {"code", tooLarge ? codes::tooLarge : codes::badRequest},
                          {"message", tooLarge ? texts::tooLarge : texts::badJson},
                          {"path", request.path},
                          {"requestId", ""}});
            return httplib::Server::HandlerResponse::Handled;
        }));
}

void Router::json(const std::string &method, const std::string &path, Access access, JsonHandler handler,
                  std::size_t maxBody)
{
    // handler(call) is evaluated before sendJson runs, so a handler that throws leaves no 200
    // answer behind and dispatch() picks the status.
    raw(
        method, path, access,
        [handler = std::move(handler)](Call &call) { sendJson(call.response, 200, handler(call)); }, maxBody);
}

void Router::raw(const std::string &method, const std::string &path, Access access, RawHandler handler,
                 std::size_t maxBody)
{
    // Registering the same method and path again replaces the earlier route.
    m_routes[{method, path}] = Route{access, maxBody, std::move(handler)};
}

std::size_t Router::largestBody() const
{
    // Starts at the default, so routes with smaller limits cannot pull the result below it.
    std::size_t largest = defaultMaxBody;
    for (const auto &[key, route] : m_routes) {
        largest = std::max(largest, route.maxBody);
    }
    return largest;
}

namespace {

// Clients build addresses as base URL + path, so a path written with a leading "/" arrives as
// "//user-api/..." from some HTTP stacks and as "/user-api/..." from others (Qt collapses it);
// both mean the same endpoint.
std::string_view withoutExtraLeadingSlashes(std::string_view path)
{
    // Stops at one slash: "///a" becomes "/a", while "/a//b" is unchanged. The view points into
    // the caller's string and must not outlive it.
    while (path.size() > 1 && path[0] == '/' && path[1] == '/')
        path.remove_prefix(1);
    return path;
}

} // namespace

const Router::Route *Router::find(const httplib::Request &request, bool &pathKnown) const
{
    pathKnown = false;
    const std::string_view wanted = withoutExtraLeadingSlashes(request.path);
    // The scan goes on after a path match with another method, because the map sorts by method
    // first and the wanted entry may come later. If none comes, pathKnown tells dispatch() to
    // answer 405 instead of 404.
    for (const auto &[key, route] : m_routes) {
        if (withoutExtraLeadingSlashes(key.second) == wanted) {
            pathKnown = true;
            if (key.first == request.method) {
                return &route;
            }
        }
    }
    return nullptr;
}

httplib::Server::HandlerResponse Router::preRoute(const httplib::Request &request, httplib::Response &response)
{
    Call call{request, response, RequestTrace::id(), std::nullopt};
    try {
        if (!refusedFromHead(call)) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
    } catch (const std::exception &error) {
        // The token check reads the database; whatever fails there is answered here as in dispatch.
        m_log.line("error on " + request.method + " " + request.path + ": " + error.what());
        sendJson(response, 500, failure(call, codes::internal, texts::internal));
    }
    // The body left unread would be taken for the start of the connection's next request.
    response.set_header("Connection", "close");
    return httplib::Server::HandlerResponse::Handled;
}

bool Router::refusedFromHead(Call &call)
{
    const auto &request = call.request;
    // With maxHeaders at 100, 104 entries pass and 105 are refused; repeated names count
    // separately.
    if (request.headers.size() > m_maxHeaders + serverAddedHeaders) {
        sendJson(call.response, 431, failure(call, codes::tooLarge, texts::tooLarge));
        return true;
    }
    if (request.has_header("Transfer-Encoding")) {
        // Every client of this service sends a length; a chunked body is measured only by reading it.
        sendJson(call.response, 411, failure(call, codes::badRequest, "Yêu cầu phải khai báo độ dài dữ liệu."));
        return true;
    }
    bool pathKnown = false;
    const Route *route = find(request, pathKnown);
    const auto declared = request.get_header_value<std::uint64_t>("Content-Length");
    // A missing Content-Length reads as 0 and passes. An unknown path gets the default limit:
    // 65536 bytes pass, 65537 are refused.
    if (declared > (route ? route->maxBody : defaultMaxBody)) {
        sendJson(call.response, 413, failure(call, codes::tooLarge, texts::tooLarge));
        return true;
    }
    // Left to dispatch(), which answers 404 or 405.
    if (route == nullptr) {
        return false;
    }
    // A body larger than any JSON body is read only for a caller its head admits.
    if (declared > defaultMaxBody && !admit(*route, call)) {
        return true;
    }
    // Planned faults come after the other head checks, and && keeps them away from Development
    // routes.
    return route->access != Access::Development && m_faults.apply(request, call.response);
}

// Writes the refusal itself before returning false, so callers just stop. For a body over the
// default limit it runs twice, from the head and again in dispatch(); the second run is what fills
// call.lead for the handler.
bool Router::admit(const Route &route, Call &call)
{
    const auto &request = call.request;
    switch (route.access) {
    case Access::Open:
        return true;
    case Access::Development:
        if (!isLoopback(request.remote_addr)) {
            sendJson(call.response, 404, failure(call, codes::notFound, "Không tìm thấy đường dẫn."));
            return false;
        }
        return true;
    case Access::Public:
    case Access::Private:
        break;
    }
    if (!isClientId(request.get_header_value("clientId")) || request.get_header_value("channel") != "SDK") {
        sendJson(call.response, 400, failure(call, codes::wrongChannel, "Kênh giao dịch không được hỗ trợ."));
        return false;
    }
    if (route.access == Access::Private) {
        call.lead = m_authenticator.fromBearer(request);
        if (!call.lead) {
            sendJson(call.response, 401, failure(call, codes::unauthorized, texts::unauthorized));
            return false;
        }
    }
    return true;
}

void Router::dispatch(const httplib::Request &request, httplib::Response &response)
{
    Call call{request, response, RequestTrace::id(), std::nullopt};
    bool pathKnown = false;
    const Route *route = find(request, pathKnown);
    if (route == nullptr) {
        if (pathKnown) {
            sendJson(response, 405, failure(call, codes::wrongMethod, "Phương thức không được hỗ trợ."));
        } else {
            sendJson(response, 404, failure(call, codes::notFound, "Không tìm thấy đường dẫn."));
        }
        return;
    }
    try {
        if (admit(*route, call)) {
            route->handler(call);
        }
    } catch (const ApiError &error) {
        sendJson(response, error.httpStatus, failure(call, error.code, error.what()));
    } catch (const nlohmann::json::exception &) {
        sendJson(response, 400, failure(call, codes::badRequest, texts::badJson));
    } catch (const std::exception &error) {
        m_log.line("error on " + request.method + " " + request.path + ": " + error.what());
        sendJson(response, 500, failure(call, codes::internal, texts::internal));
    }
}

} // namespace sandbox
