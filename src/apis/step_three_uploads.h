#pragma once

#include "apis/models/response/capture_back_response_model.h"
#include "apis/models/response/capture_front_response_model.h"
#include "apis/models/response/capture_liveness_response_model.h"
#include "apis/upload_progress.h"

#include <QString>

#include <QCoroTask>

namespace ekyc {

class ApiHelper;

// The three files of step three, sent by the step-three state holders through their transport.
// The answer is decoded whatever its status code (the customer is then told of the status code)
// and judged by its model's outcome rule. Fails with ApiError when the file cannot be read or
// sent, with DecodeError when the answer is not its message. The transport must outlive the
// tasks. `progress` hears how far the file has gone.
QCoro::Task<CaptureFrontResponseModel> uploadDocumentFront(ApiHelper &api, QString jpegFile,
                                                           UploadProgress progress = {});
QCoro::Task<CaptureBackResponseModel> uploadDocumentBack(ApiHelper &api, QString jpegFile,
                                                         UploadProgress progress = {});
QCoro::Task<CaptureLivenessResponseModel> uploadLivenessVideo(ApiHelper &api, QString mp4File,
                                                              UploadProgress progress = {});

} // namespace ekyc
