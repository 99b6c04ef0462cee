#include "apis/step_three_uploads.h"

#include "apis/api_helper.h"
#include "apis/models/json_codec.h"

namespace {
const QString frontPath = QStringLiteral("user-api/lead-auth/private/api/pid/front");
const QString backPath = QStringLiteral("user-api/lead-auth/private/api/pid/back");

template <typename Model> QCoro::Task<Model> decoded(QCoro::Task<HttpResponse> upload)
{
    const HttpResponse response = co_await std::move(upload);
    co_return Model::fromJson(wire::parseObject(response.body));
}
} // namespace

QCoro::Task<CaptureFrontResponseModel> uploadDocumentFront(ApiHelper &api, QString jpegFile)
{
    return decoded<CaptureFrontResponseModel>(api.upload(frontPath, std::move(jpegFile), QStringLiteral("front")));
}

QCoro::Task<CaptureBackResponseModel> uploadDocumentBack(ApiHelper &api, QString jpegFile)
{
    return decoded<CaptureBackResponseModel>(api.upload(backPath, std::move(jpegFile), QStringLiteral("back")));
}

QCoro::Task<CaptureLivenessResponseModel> uploadLivenessVideo(ApiHelper &api, QString mp4File)
{
    return decoded<CaptureLivenessResponseModel>(api.uploadVideo(std::move(mp4File)));
}
