#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"

#include <QString>

// Answer of the special-account reservation. Only the envelope's status is acted on; the
// reservation record is kept for completeness of the message.
struct SelectAccountResponseModel : BaseResponseModel {
    struct Data {
        qint64 id = 0;
        QString accountNumber;
        QString status;
        QString createdDate;
        QString updatedDate;
        QString alCode;

        static Data fromJson(const wire::Json &json)
        {
            using wire::optionalField;
            return {optionalField<qint64>(json, "id"),           optionalField<QString>(json, "accountNumber"),
                    optionalField<QString>(json, "status"),      optionalField<QString>(json, "createdDate"),
                    optionalField<QString>(json, "updatedDate"), optionalField<QString>(json, "alCode")};
        }

        wire::Json toJson() const
        {
            return {{"id", id},
                    {"accountNumber", accountNumber},
                    {"status", status},
                    {"createdDate", createdDate},
                    {"updatedDate", updatedDate},
                    {"alCode", alCode}};
        }
    };

    Data data;

    static SelectAccountResponseModel fromJson(const wire::Json &json)
    {
        return {BaseResponseModel::fromJson(json), wire::model<Data>(json, "data", wire::Presence::Optional)};
    }

    wire::Json toJson() const { return BaseResponseModel::toJson(data.toJson()); }
};
