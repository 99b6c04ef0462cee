#include "apis/step_three_uploads.h"

#include "apis/api_helper.h"
#include "apis/endpoint_call.h"

namespace ekyc {

namespace {
const QString frontPath = QStringLiteral("user-api/lead-auth/private/api/pid/front");
const QString backPath = QStringLiteral("user-api/lead-auth/private/api/pid/back");
} // namespace

QCoro::Task<CaptureFrontResponseModel> uploadDocumentFront(ApiHelper &api, QString jpegFile, UploadProgress progress)
{
    return answerOf<CaptureFrontResponseModel>(
        api, Exchange::Upload,
        api.upload(frontPath, std::move(jpegFile), QStringLiteral("front"), std::move(progress)));
}

QCoro::Task<CaptureBackResponseModel> uploadDocumentBack(ApiHelper &api, QString jpegFile, UploadProgress progress)
{
    return answerOf<CaptureBackResponseModel>(
        api, Exchange::Upload, api.upload(backPath, std::move(jpegFile), QStringLiteral("back"), std::move(progress)));
}

QCoro::Task<CaptureLivenessResponseModel> uploadLivenessVideo(ApiHelper &api, QString mp4File, UploadProgress progress)
{
    return answerOf<CaptureLivenessResponseModel>(api, Exchange::Upload,
                                                  api.uploadVideo(std::move(mp4File), std::move(progress)));
}

} // namespace ekyc
