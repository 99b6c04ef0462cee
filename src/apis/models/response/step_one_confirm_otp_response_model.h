#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"
#include "apis/models/response/lead_session.h"

#include <QString>

namespace ekyc {

// Answer of confirmOTP: the envelope and the token for every later request.
struct StepOneConfirmOTPResponseModel : wire::Record<StepOneConfirmOTPResponseModel, BaseResponseModel> {
    struct Data : wire::Record<Data, LeadSession> {
        qint64 id = 0;

        static const wire::Fields<Data> &fields()
        {
            static const wire::Fields<Data> list{{"id", &Data::id}, {LeadSession::fields()}};
            return list;
        }
    };

    Data data;

    static const wire::Fields<StepOneConfirmOTPResponseModel> &fields()
    {
        return envelopeAndData<StepOneConfirmOTPResponseModel>();
    }
};

} // namespace ekyc
