#pragma once

#include "apis/models/json_codec.h"

#include <QString>

// Answer of register and update-phone. Unlike most answers it has no "path" or "requestId",
// and the service always sends its envelope and "data".
struct StepOneResponseModel {
    struct Data {
        QString jwt; // non-empty when the customer may go on without an OTP
        QString sessionToConfirmed;
        QString phoneInput;
        QString phoneDB; // the phone number the service already holds for this identity document
        QString phoneT24;
        QString lastStep;
        QString type;
        bool showData = false;

        static Data fromJson(const wire::Json &json)
        {
            using wire::optionalField;
            return {optionalField<QString>(json, "jwt"),        optionalField<QString>(json, "sessionToConfirmed"),
                    optionalField<QString>(json, "phoneInput"), optionalField<QString>(json, "phoneDB"),
                    optionalField<QString>(json, "phoneT24"),   optionalField<QString>(json, "lastStep"),
                    optionalField<QString>(json, "type"),       optionalField<bool>(json, "showData")};
        }

        wire::Json toJson() const
        {
            return {{"jwt", jwt},
                    {"sessionToConfirmed", sessionToConfirmed},
                    {"phoneInput", phoneInput},
                    {"phoneDB", phoneDB},
                    {"phoneT24", phoneT24},
                    {"lastStep", lastStep},
                    {"type", type},
                    {"showData", showData}};
        }
    };

    QString status;
    QString code;
    QString message;
    Data data;

    static StepOneResponseModel fromJson(const wire::Json &json)
    {
        using wire::requiredField;
        return {requiredField<QString>(json, "status"), requiredField<QString>(json, "code"),
                requiredField<QString>(json, "message"), wire::model<Data>(json, "data", wire::Presence::Required)};
    }

    wire::Json toJson() const
    {
        return {{"status", status}, {"code", code}, {"message", message}, {"data", data.toJson()}};
    }
};
