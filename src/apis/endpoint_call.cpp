#include "apis/endpoint_call.h"

namespace ekyc {

QCoro::Task<HttpResponse> answered(const FailureReporter &reporter, Exchange exchange,
                                   QCoro::Task<HttpResponse> request)
{
    try {
        co_return co_await std::move(request);
    } catch (const ServiceUnreachable &) {
        reporter.report({exchange, RequestFailure::Cause::Unreachable, std::nullopt});
        throw;
    }
}

std::optional<RequestFailure> failureOf(Exchange exchange, int statusCode, const BaseResponseModel &envelope)
{
    const bool refused = envelope.status == u"FAIL";
    const std::optional<QString> refusal = refused ? std::optional(envelope.message) : std::nullopt;
    if (statusCode != 200)
        return RequestFailure{exchange, RequestFailure::Cause::Status, refusal};
    if (refused)
        return RequestFailure{exchange, RequestFailure::Cause::Refused, refusal};
    return std::nullopt;
}

} // namespace ekyc
