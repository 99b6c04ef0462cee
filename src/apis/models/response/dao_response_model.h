#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"

#include <QString>

// Answer of the introducer lookup.
struct DAOResponseModel : BaseResponseModel {
    struct Data {
        QString name; // empty when the service knows no introducer by that code

        static Data fromJson(const wire::Json &json)
        {
            Data data{wire::optionalField<QString>(json, "name")};
            wire::checkOptionalFields<qint64>(json, {"id"});
            wire::checkOptionalFields<QString>(json, {"area", "deliveryPoint", "deptLevel", "deptParent", "misId",
                                                      "HHCompany", "HHBName", "LDCoCode"});
            return data;
        }

        wire::Json toJson() const { return {{"name", name}}; }
    };

    Data data;

    static DAOResponseModel fromJson(const wire::Json &json)
    {
        return {BaseResponseModel::fromJson(json), wire::model<Data>(json, "data", wire::Presence::Optional)};
    }

    wire::Json toJson() const { return BaseResponseModel::toJson(data.toJson()); }
};
