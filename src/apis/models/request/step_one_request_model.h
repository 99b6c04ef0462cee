#pragma once

#include "apis/models/json_codec.h"

#include <QString>

namespace ekyc {

// Body of register and update-phone.
struct StepOneRequestModel {
    QString phone;
    QString pid;
    QString channel;     // the client identifier
    QString partnerCode; // the module's partner key setting, not the host's PARTNER_CODE header

    static const wire::Fields<StepOneRequestModel> &fields()
    {
        using M = StepOneRequestModel;
        static const wire::Fields<M> list{
            {"phone", &M::phone}, {"pid", &M::pid}, {"channel", &M::channel}, {"partnerCode", &M::partnerCode}};
        return list;
    }

    static StepOneRequestModel fromJson(const wire::Json &json)
    {
        return wire::decodeFields<StepOneRequestModel>(json, wire::Presence::Required);
    }
    wire::Json toJson() const { return wire::encodeFields(*this); }
};

} // namespace ekyc
