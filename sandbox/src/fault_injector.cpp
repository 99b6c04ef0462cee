/*
 * Keeps a table of planned faults and plays them on matching requests. A plan is validated by
 * parse and stored by set under a normalised path and query; apply looks a request up under the
 * same form, uses up one of the fault's turns and either writes the response or lets the real
 * handler go on. The table is guarded by a mutex, held only while it is read or changed.
 */
#include "fault_injector.h"

#include "api.h"

#include <array>
#include <chrono>
#include <thread>
#include <utility>

namespace sandbox {

namespace {
// A delay puts the thread serving the request to sleep, so this bounds how long one fault can
// occupy it.
constexpr int maxDelayMs = 30000;

// Queries compare as their decoded parameters in one order, so "?b=2&a=1" plans the same fault as
// "?a=1&b=2", and "%74rue" the same as "true".
std::string keyOf(const std::string &path, const httplib::Params &query)
{
    // Params is a multimap sorted by name, which gives the common order; values of a repeated name
    // stay in the order they came. Without parameters the key is the bare path, the one that
    // matches whatever the query is.
    return query.empty() ? path : path + "?" + httplib::detail::params_to_query_str(query);
}

constexpr std::array<std::pair<const char *, Fault::Kind>, 4> kindNames{{{"status", Fault::Kind::Status},
                                                                         {"fail", Fault::Kind::FailEnvelope},
                                                                         {"not-json", Fault::Kind::NotJson},
                                                                         {"delay", Fault::Kind::Delay}}};
} // namespace

void FaultInjector::set(const std::string &target, const Fault &fault)
{
    const auto mark = target.find('?');
    httplib::Params query;
    if (mark != std::string::npos) {
        httplib::detail::parse_query_text(target.substr(mark + 1), query);
    }
    std::lock_guard lock(m_mutex);
    // Planning the same target again replaces the earlier fault, including the turns it had left.
    m_faults[keyOf(target.substr(0, mark), query)] = fault;
}

void FaultInjector::clear()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

bool FaultInjector::apply(const httplib::Request &request, httplib::Response &response)
{
    Fault fault;
    {
        std::lock_guard lock(m_mutex);
        auto found = m_faults.find(keyOf(request.path, request.params));
        if (found == m_faults.end()) {
            // The request's own query had no fault, so the one for the whole path is tried. With
            // one turn planned on each, the first "/list?kind=a" uses the specific fault and the
            // second the general one.
            found = m_faults.find(request.path);
        }
        if (found == m_faults.end()) {
            return false;
        }
        // Copied because the entry may be erased just below and the lock ends before the fault is
        // played. A delay therefore does not hold up other requests.
        fault = found->second;
        // With a count of 2, the first request leaves 1 and the second reaches 0 and erases the
        // entry. A count of -1 fails the first test, so it is never used up.
        if (found->second.remaining > 0 && --found->second.remaining == 0) {
            m_faults.erase(found);
        }
    }
    switch (fault.kind) {
    case Fault::Kind::Delay:
        std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
        return false;
    case Fault::Kind::NotJson:
        response.status = fault.status;
        response.set_content("<html><body>Service Unavailable</body></html>", "text/html");
        return true;
    case Fault::Kind::FailEnvelope:
        response.status = fault.status;
        response.set_content(Json{{"status", "FAIL"},
                                  {"code", codes::internal},
                                  {"message", texts::internal},
                                  {"path", request.path},
                                  {"requestId", ""}}
                                 .dump(),
                             "application/json; charset=utf-8");
        return true;
    case Fault::Kind::Status:
        response.status = fault.status;
        // A body of its own, so the server's error envelope does not stand in for the bare status.
        response.set_content("planned fault", "text/plain");
        return true;
    }
    return false;
}

// Omitted fields take defaults, so an empty object plans a single bare 500. All ranges are checked
// whatever the mode.
Fault FaultInjector::parse(const nlohmann::json &plan)
{
    Fault fault;
    const auto mode = plan.value("mode", std::string("status"));
    bool known = false;
    for (const auto &[name, kind] : kindNames) {
        if (mode == name) {
            fault.kind = kind;
            known = true;
        }
    }
    if (!known) {
        throw ApiError(400, codes::invalidField, "mode must be status, fail, not-json or delay");
    }
    // Depends on the mode found above: a fail envelope defaults to 200, reporting the failure in
    // its body alone, and the other modes to 500.
    fault.status = plan.value("status", fault.kind == Fault::Kind::FailEnvelope ? 200 : 500);
    if (fault.status < 100 || fault.status > 599) {
        throw ApiError(400, codes::invalidField, "status must be an HTTP status code");
    }
    fault.delayMs = plan.value("delayMs", 0);
    if (fault.delayMs < 0 || fault.delayMs > maxDelayMs) {
        throw ApiError(400, codes::invalidField, "delayMs must be between 0 and 30000");
    }
    fault.remaining = plan.value("count", 1);
    if (fault.remaining == 0 || fault.remaining < -1) {
        throw ApiError(400, codes::invalidField, "count must be positive, or -1 for until cleared");
    }
    return fault;
}

} // namespace sandbox
