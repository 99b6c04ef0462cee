#include "apis/step_three_uploads.h"

#include "apis/api_helper.h"
#include "apis/endpoint_call.h"

namespace ekyc {

namespace {
const QString frontPath = QStringLiteral("user-api/lead-auth/private/api/pid/front");
const QString backPath = QStringLiteral("user-api/lead-auth/private/api/pid/back");

// Upload answers are judged by their own fields, whatever the status code; the transport has
// already shown the generic toast for a status code other than 200.
template <typename Model> QCoro::Task<Model> decoded(ToastHelper &toasts, QCoro::Task<HttpResponse> upload)
{
    const HttpResponse response = co_await std::move(upload);
    co_return decodeAnswer<Model>(toasts, response, response.statusCode != 200);
}
} // namespace

QCoro::Task<CaptureFrontResponseModel> uploadDocumentFront(ApiHelper &api, QString jpegFile)
{
    return decoded<CaptureFrontResponseModel>(api.toasts(),
                                              api.upload(frontPath, std::move(jpegFile), QStringLiteral("front")));
}

QCoro::Task<CaptureBackResponseModel> uploadDocumentBack(ApiHelper &api, QString jpegFile)
{
    return decoded<CaptureBackResponseModel>(api.toasts(),
                                             api.upload(backPath, std::move(jpegFile), QStringLiteral("back")));
}

QCoro::Task<CaptureLivenessResponseModel> uploadLivenessVideo(ApiHelper &api, QString mp4File)
{
    return decoded<CaptureLivenessResponseModel>(api.toasts(), api.uploadVideo(std::move(mp4File)));
}

} // namespace ekyc
