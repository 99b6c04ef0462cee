#pragma once

#include "apis/models/json_codec.h"

#include <QString>

// The envelope every answer of the service carries at its top level.
struct BaseResponseModel {
    QString status;  // "SUCCESS" or "FAIL"
    QString code;    // business result code, such as "LEAD-01"
    QString message; // for the customer, Vietnamese
    QString path;
    QString requestId;

    // Most answers may leave any envelope field out; a few need all five.
    static BaseResponseModel fromJson(const wire::Json &json, wire::Presence presence = wire::Presence::Optional)
    {
        return {wire::field<QString>(json, "status", presence), wire::field<QString>(json, "code", presence),
                wire::field<QString>(json, "message", presence), wire::field<QString>(json, "path", presence),
                wire::field<QString>(json, "requestId", presence)};
    }

    wire::Json toJson() const
    {
        return {{"status", status}, {"code", code}, {"message", message}, {"path", path}, {"requestId", requestId}};
    }

    // The envelope followed by "data", as the answers that carry one are written.
    wire::Json toJson(const wire::Json &data) const
    {
        wire::Json json = toJson();
        json["data"] = data;
        return json;
    }
};
