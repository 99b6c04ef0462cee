#pragma once

#include "apis/models/json_codec.h"

#include <QString>

namespace ekyc {

// Body of the final OTP confirmation.
struct StepFourOTPConfirmRequestModel {
    QString sessionToConfirmed; // the session identifier step one received
    QString otp;

    static const wire::Fields<StepFourOTPConfirmRequestModel> &fields()
    {
        using M = StepFourOTPConfirmRequestModel;
        static const wire::Fields<M> list{{"sessionToConfirmed", &M::sessionToConfirmed}, {"otp", &M::otp}};
        return list;
    }

    static StepFourOTPConfirmRequestModel fromJson(const wire::Json &json)
    {
        return wire::decodeFields<StepFourOTPConfirmRequestModel>(json, wire::Presence::Required);
    }
    wire::Json toJson() const { return wire::encodeFields(*this); }
};

} // namespace ekyc
