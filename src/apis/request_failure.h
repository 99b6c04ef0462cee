#pragma once

#include "apis/api_error.h"

#include <QString>

#include <optional>

namespace ekyc {

// How a request goes to the service; it decides what a failed one tells the customer.
enum class Exchange {
    Read,   // a GET, whose answer's envelope counts whatever the status code
    Send,   // a POST of a message
    Upload, // a picture or the video, whose answer the screen judges by its own fields
};

// Why a request gave its caller nothing it can use, as the transport found it: decided once for
// each request, and told to the customer by FailureReporter.
struct RequestFailure {
    enum class Cause {
        Unreachable, // no HTTP answer: no connection, a time-out, a refused certificate, too long
        Undecodable, // an answer that is not the message it should be
        Status,      // a status code other than 200
        Refused,     // status code 200 and a "FAIL" envelope
    };

    Exchange exchange;
    Cause cause;
    std::optional<QString> refusal; // the "FAIL" envelope's message, when the answer had one

    friend bool operator==(const RequestFailure &, const RequestFailure &) = default;
};

// No HTTP answer came for a request the customer waits for. A request the transport ends for its
// going owner fails with a plain ApiError instead: there is nobody left to tell.
class ServiceUnreachable : public ApiError {
public:
    using ApiError::ApiError;
};

} // namespace ekyc
