#pragma once

#include <chrono>
#include <cstddef>

namespace sandbox {

// How much of the server one client may hold, and for how long. A worker serves one connection
// at a time, so these bounds are what keep slow or greedy clients from holding every worker.
struct HttpLimits {
    // The request line and headers, from their first byte.
    std::chrono::milliseconds headTime{10'000};
    // The body, from the end of the head: a 32 MB video over a slow emulator link fits.
    std::chrono::milliseconds bodyTime{60'000};
    // Writing one answer to a client that reads it slowly.
    std::chrono::milliseconds answerTime{30'000};
    std::size_t maxHeadBytes = 32 * 1024;
    std::size_t maxHeaders = 100;
    // Open connections from one peer address; more are closed as soon as they are accepted.
    int connectionsPerAddress = 16;
    // After a refusal sent before the body, a body left unread up to this size is read and dropped
    // so that its sender gets to read the refusal instead of a reset; a larger one is cut off.
    std::size_t lingerBytes = 16 * 1024 * 1024;
    std::chrono::milliseconds lingerTime{2'000};
};

} // namespace sandbox
