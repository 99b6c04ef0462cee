#pragma once

#include <chrono>
#include <string>

namespace sandbox {

// The request a worker thread is serving. httplib serves a connection on one worker from its first
// byte to its close, one request at a time, so the server's reading of a head, the router's answer
// to it and the request's log line all run on the thread that began it.
class RequestTrace {
public:
    using Clock = std::chrono::steady_clock;

    // A request's head has begun to arrive: a fresh id, and the time its duration counts from.
    static void begin();
    // The id the answer's envelope and the log line both carry.
    static const std::string &id();
    static Clock::duration elapsed();
};

} // namespace sandbox
