#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"

#include <QString>

// Answer to the upload of the liveness video. Its "data" carries nothing the module uses; it is
// only checked to be what it should be.
struct CaptureLivenessResponseModel : BaseResponseModel {
    // Anything but this exact status, an empty one included, is a refusal.
    bool isAccepted() const { return status == u"SUCCESS"; }

    // What the customer is told when the video was refused.
    QString refusalMessage() const
    {
        return message.isEmpty() ? QStringLiteral("Không nhận diện được khuôn mặt, vui lòng thử lại") : message;
    }

    static CaptureLivenessResponseModel fromJson(const wire::Json &json)
    {
        const wire::Json data = wire::optionalObject(json, "data");
        wire::checkOptionalFields<QString>(data, {"issueDate", "issueLoc"});
        return {BaseResponseModel::fromJson(json)};
    }
};
