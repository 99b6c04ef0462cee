#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/lead_session.h"

#include <QString>

namespace ekyc {

// Answer of register and update-phone. Unlike most answers it has no "path" or "requestId",
// and the service always sends its envelope and "data".
struct StepOneResponseModel {
    struct Data : LeadSession {
        static const wire::Fields<Data> &fields()
        {
            static const wire::Fields<Data> list{{LeadSession::fields()}};
            return list;
        }

        static Data fromJson(const wire::Json &json) { return wire::decodeFields<Data>(json); }
        wire::Json toJson() const { return wire::encodeFields(*this); }
    };

    QString status;
    QString code;
    QString message;
    Data data;

    static const wire::Fields<StepOneResponseModel> &fields()
    {
        using M = StepOneResponseModel;
        static const wire::Fields<M> list{
            {"status", &M::status}, {"code", &M::code}, {"message", &M::message}, {"data", &M::data}};
        return list;
    }

    static StepOneResponseModel fromJson(const wire::Json &json)
    {
        return wire::decodeFields<StepOneResponseModel>(json, wire::Presence::Required);
    }
    wire::Json toJson() const { return wire::encodeFields(*this); }
};

} // namespace ekyc
