#pragma once

#include "apis/api_error.h"
#include "apis/api_helper.h"
#include "helpers/toast_helper.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace ekyc {

// What every endpoint operation does with its answer: a status code other than 200 fails the
// call (the transport already showed its error toast; the customer is also told here, in a
// normal toast), anything else is decoded into the answer's model. A "FAIL" answer is returned
// like any other; the caller reads its status.
template <typename Model> QCoro::Task<Model> modelOf(ToastHelper &toasts, QCoro::Task<HttpResponse> request)
{
    const HttpResponse response = co_await std::move(request);
    if (response.statusCode != 200) {
        toasts.show(ApiHelper::genericErrorMessage);
        throw ApiError(ApiHelper::genericErrorMessage);
    }
    co_return decodeAnswer<Model>(toasts, response, false);
}

// modelOf() for a POST.
template <typename Model>
QCoro::Task<Model> postForModel(ApiHelper &api, ToastHelper &toasts, QString path, std::optional<QByteArray> body)
{
    return modelOf<Model>(toasts, api.post(std::move(path), std::move(body)));
}

} // namespace ekyc
