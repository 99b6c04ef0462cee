#pragma once

#include "apis/models/json_codec.h"

#include <QString>

namespace ekyc {

// Body of confirmOTP.
struct StepOneConfirmOTPRequestModel {
    QString phone;
    QString pid;
    QString channel; // the client identifier
    QString sessionToConfirmed;
    QString otp;
    QString partnerCode; // the module's partner key setting

    static const wire::Fields<StepOneConfirmOTPRequestModel> &fields()
    {
        using M = StepOneConfirmOTPRequestModel;
        static const wire::Fields<M> list{{"phone", &M::phone},     {"pid", &M::pid},
                                          {"channel", &M::channel}, {"sessionToConfirmed", &M::sessionToConfirmed},
                                          {"otp", &M::otp},         {"partnerCode", &M::partnerCode}};
        return list;
    }

    static StepOneConfirmOTPRequestModel fromJson(const wire::Json &json)
    {
        return wire::decodeFields<StepOneConfirmOTPRequestModel>(json, wire::Presence::Required);
    }
    wire::Json toJson() const { return wire::encodeFields(*this); }
};

} // namespace ekyc
