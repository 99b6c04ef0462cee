#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"

#include <QString>

// Answer of confirmOTP: the envelope and the token for every later request.
struct StepOneConfirmOTPResponseModel : BaseResponseModel {
    struct Data {
        qint64 id = 0;
        QString jwt;
        QString sessionToConfirmed;
        QString phoneInput;
        QString phoneDB;
        QString phoneT24;
        QString lastStep; // drives the resume routing together with type
        QString type;
        bool showData = false;

        static Data fromJson(const wire::Json &json)
        {
            using wire::optionalField;
            return {optionalField<qint64>(json, "id"),
                    optionalField<QString>(json, "jwt"),
                    optionalField<QString>(json, "sessionToConfirmed"),
                    optionalField<QString>(json, "phoneInput"),
                    optionalField<QString>(json, "phoneDB"),
                    optionalField<QString>(json, "phoneT24"),
                    optionalField<QString>(json, "lastStep"),
                    optionalField<QString>(json, "type"),
                    optionalField<bool>(json, "showData")};
        }

        wire::Json toJson() const
        {
            return {{"id", id},
                    {"jwt", jwt},
                    {"sessionToConfirmed", sessionToConfirmed},
                    {"phoneInput", phoneInput},
                    {"phoneDB", phoneDB},
                    {"phoneT24", phoneT24},
                    {"lastStep", lastStep},
                    {"type", type},
                    {"showData", showData}};
        }
    };

    Data data;

    static StepOneConfirmOTPResponseModel fromJson(const wire::Json &json)
    {
        return {BaseResponseModel::fromJson(json), wire::model<Data>(json, "data", wire::Presence::Optional)};
    }

    wire::Json toJson() const { return BaseResponseModel::toJson(data.toJson()); }
};
