#pragma once

#include "apis/api_error.h"
#include "apis/api_helper.h"
#include "apis/failure_reporter.h"
#include "apis/http_response.h"
#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"
#include "apis/request_failure.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <exception>
#include <optional>
#include <utility>

namespace ekyc {

// What the answer to a GET or a POST says went wrong, from its status code and envelope: a status
// code other than 200, or a "FAIL" envelope.
std::optional<RequestFailure> failureOf(Exchange exchange, int statusCode, const BaseResponseModel &envelope);

namespace endpoint_detail {

template <typename Model> struct Judged {
    std::optional<Model> model;            // what the caller gets, if anything
    std::optional<RequestFailure> failure; // what the customer is told, if anything
    std::exception_ptr error;              // why the caller gets nothing
};

// An answer's one judgement. The first fault found is the one told: an answer whose status code
// is told is not told again for not decoding.
template <typename Model> Judged<Model> judge(Exchange exchange, const HttpResponse &response)
{
    Judged<Model> judged;
    try {
        const wire::Json body = wire::parseObject(response.body);
        if (exchange == Exchange::Upload) {
            // The screen judges an upload's answer by its own fields, whatever the status code.
            if (response.statusCode != 200)
                judged.failure = RequestFailure{exchange, RequestFailure::Cause::Status, std::nullopt};
            judged.model = Model::fromJson(body);
        } else {
            judged.failure = failureOf(exchange, response.statusCode, BaseResponseModel::fromJson(body));
            if (response.statusCode != 200)
                judged.error = std::make_exception_ptr(ApiError(FailureReporter::genericMessage));
            else
                judged.model = Model::fromJson(body);
        }
    } catch (const DecodeError &) {
        judged.error = std::current_exception();
        if (!judged.failure)
            judged.failure = RequestFailure{exchange, RequestFailure::Cause::Undecodable, std::nullopt};
    }
    return judged;
}

} // namespace endpoint_detail

// The answer as it came, whatever its status code; when none came, fails with ServiceUnreachable
// after telling the customer.
QCoro::Task<HttpResponse> answered(const FailureReporter &reporter, Exchange exchange,
                                   QCoro::Task<HttpResponse> request);

// What every endpoint operation does with its request: the transport's one judgement of the
// answer, told to the customer through the reporter once, and the answer's model. Fails with
// ServiceUnreachable when no answer came, with DecodeError when the answer is not its message,
// and with ApiError for a GET or POST whose status code is not 200. A "FAIL" answer is returned
// like any other; the caller reads its status.
template <typename Model>
QCoro::Task<Model> answerOf(ApiHelper &api, Exchange exchange, QCoro::Task<HttpResponse> request)
{
    const HttpResponse response = co_await answered(api.reporter(), exchange, std::move(request));
    endpoint_detail::Judged<Model> judged = endpoint_detail::judge<Model>(exchange, response);
    if (judged.failure)
        api.reporter().report(*judged.failure);
    if (judged.error)
        std::rethrow_exception(judged.error);
    co_return std::move(*judged.model);
}

// answerOf() for a GET.
template <typename Model> QCoro::Task<Model> getForModel(ApiHelper &api, QCoro::Task<HttpResponse> get)
{
    return answerOf<Model>(api, Exchange::Read, std::move(get));
}

// answerOf() for a POST.
template <typename Model> QCoro::Task<Model> postForModel(ApiHelper &api, QString path, std::optional<QByteArray> body)
{
    return answerOf<Model>(api, Exchange::Send, api.post(std::move(path), std::move(body)));
}

} // namespace ekyc
