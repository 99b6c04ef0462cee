#include "router.h"

#include "crypto.h"

#include <array>

namespace sandbox {

namespace {
constexpr std::array<const char *, 2> clientIds{"MOBILE_KMW/ios", "MOBILE_KMW/android"};

bool isClientId(const std::string &value)
{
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
    response.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json; charset=utf-8");
}

bool Router::isLoopback(const std::string &address)
{
    return address.rfind("127.", 0) == 0 || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
}

Router::Router(httplib::Server &server, const Authenticator &authenticator, FaultInjector &faults, Log &log)
    : m_authenticator(authenticator), m_faults(faults), m_log(log)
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
            if (!response.body.empty()) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            const bool tooLarge = response.status == 413;
            sendJson(response, response.status,
                     Json{{"status", "FAIL"},
                          {"code", tooLarge ? codes::tooLarge : codes::badRequest},
                          {"message", tooLarge ? "Dữ liệu gửi lên vượt quá dung lượng cho phép." : texts::badJson},
                          {"path", request.path},
                          {"requestId", ""}});
            return httplib::Server::HandlerResponse::Handled;
        }));
}

void Router::json(const std::string &method, const std::string &path, Access access, JsonHandler handler,
                  std::size_t maxBody)
{
    raw(
        method, path, access,
        [handler = std::move(handler)](Call &call) { sendJson(call.response, 200, handler(call)); }, maxBody);
}

void Router::raw(const std::string &method, const std::string &path, Access access, RawHandler handler,
                 std::size_t maxBody)
{
    m_routes[{method, path}] = Route{access, maxBody, std::move(handler)};
}

namespace {

// Clients build addresses as base URL + path, so a path written with a leading "/" arrives as
// "//user-api/..." from some HTTP stacks and as "/user-api/..." from others (Qt collapses it);
// both mean the same endpoint.
std::string_view withoutExtraLeadingSlashes(std::string_view path)
{
    while (path.size() > 1 && path[0] == '/' && path[1] == '/')
        path.remove_prefix(1);
    return path;
}

} // namespace

const Router::Route *Router::find(const httplib::Request &request, bool &pathKnown) const
{
    pathKnown = false;
    const std::string_view wanted = withoutExtraLeadingSlashes(request.path);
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
    // Planned faults answer before the body is read. Oversized bodies, though, are read (up to the
    // server-wide cap) and refused in dispatch: a client cut off while sending never sees an answer.
    bool pathKnown = false;
    const Route *route = find(request, pathKnown);
    if (route == nullptr) {
        return httplib::Server::HandlerResponse::Unhandled;
    }
    if (route->access != Access::Development && m_faults.apply(request, response)) {
        // The body left unread would be taken for the start of the connection's next request.
        response.set_header("Connection", "close");
        return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
}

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
    Call call{request, response, crypto::randomHex(8), std::nullopt};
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
    std::size_t received = request.body.size();
    for (const auto &[name, part] : request.files) {
        received += part.content.size();
    }
    if (received > route->maxBody) {
        sendJson(response, 413, failure(call, codes::tooLarge, "Dữ liệu gửi lên vượt quá dung lượng cho phép."));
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
