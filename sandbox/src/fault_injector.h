#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <string>

namespace sandbox {

// Planned misbehaviour for one path, or one path with one query, so a client's handling of a failing service can be
// tested.
struct Fault {
    enum class Kind { Status, FailEnvelope, NotJson, Delay };
    Kind kind = Kind::Status;
    int status = 500;
    int delayMs = 0;
    int remaining = 1; // -1: until cleared
};

class FaultInjector {
public:
    // `target` is a path, which matches whatever query comes with it, or a path with a query
    // ("/list?kind=a"), which matches only that query; a request takes the fault of its own query first.
    void set(const std::string &target, const Fault &fault);
    void clear();
    // Applies a fault planned for this request. True when the answer is complete and the
    // real handler must not run; a delay alone lets the request go on afterwards.
    bool apply(const httplib::Request &request, httplib::Response &response);

    static Fault parse(const nlohmann::json &plan);

private:
    std::mutex m_mutex;
    std::map<std::string, Fault> m_faults;
};

} // namespace sandbox
