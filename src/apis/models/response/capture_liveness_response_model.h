#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"

#include <QString>

namespace ekyc {

// Answer to the upload of the liveness video. Its "data" carries nothing the module uses; it is
// only checked to be what it should be.
struct CaptureLivenessResponseModel : wire::Record<CaptureLivenessResponseModel, BaseResponseModel> {
    struct Data : wire::Record<Data> {
        static const wire::Fields<Data> &fields()
        {
            static const wire::Fields<Data> list{wire::Unread<QString>{"issueDate", "issueLoc"}};
            return list;
        }
    };

    // Anything but this exact status, an empty one included, is a refusal.
    bool isAccepted() const { return status == u"SUCCESS"; }

    // What the customer is told when the video was refused.
    QString refusalMessage() const
    {
        return message.isEmpty() ? QStringLiteral("Không nhận diện được khuôn mặt, vui lòng thử lại") : message;
    }

    static const wire::Fields<CaptureLivenessResponseModel> &fields()
    {
        static const wire::Fields<CaptureLivenessResponseModel> list{{BaseResponseModel::fields()},
                                                                     wire::Unread<Data>{"data"}};
        return list;
    }
};

} // namespace ekyc
