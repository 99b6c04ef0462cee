#include "request_trace.h"

#include "crypto.h"

namespace sandbox {

namespace {
struct Current {
    std::string id;
    RequestTrace::Clock::time_point start = RequestTrace::Clock::now();
};

Current &current()
{
    thread_local Current request;
    return request;
}
} // namespace

void RequestTrace::begin()
{
    current() = Current{crypto::randomHex(8), Clock::now()};
}

const std::string &RequestTrace::id()
{
    return current().id;
}

RequestTrace::Clock::duration RequestTrace::elapsed()
{
    return Clock::now() - current().start;
}

} // namespace sandbox
