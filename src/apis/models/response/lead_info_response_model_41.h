#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"
#include "apis/models/response/lead_addresses.h"

#include <QString>

// The lead as the personal-information form starts from it (answer of get-lead).
struct LeadInfoResponseModel41 : BaseResponseModel {
    struct Data : LeadAddresses {
        QString gender; // "0" male, "1" female
        QString uses;   // account purpose code

        static Data fromJson(const wire::Json &json)
        {
            Data data;
            data.gender = wire::optionalField<QString>(json, "gender");
            wire::readFields<LeadAddresses>(json, data, LeadAddresses::fields());
            data.uses = wire::optionalField<QString>(json, "uses");
            wire::checkOptionalFields<qint64>(json, {"id"});
            wire::checkOptionalFields<QString>(
                json, {"lastStepName", "type", "channel", "isEtb", "daoSale", "t24FullName", "status", "phone", "pid",
                       "email", "dob", "fullName", "createdDate", "updatedDate", "pidIssueDate", "pidIssueLoc"});
            wire::checkOptionalFields<bool>(json, {"isUSCitizen", "isUseCurAddress"});
            return data;
        }

        wire::Json toJson() const
        {
            wire::Json json{{"gender", gender}};
            wire::writeFields<LeadAddresses>(json, *this, LeadAddresses::fields());
            json["uses"] = uses;
            return json;
        }
    };

    Data data;

    static LeadInfoResponseModel41 fromJson(const wire::Json &json)
    {
        return {BaseResponseModel::fromJson(json), wire::model<Data>(json, "data", wire::Presence::Optional)};
    }

    wire::Json toJson() const { return BaseResponseModel::toJson(data.toJson()); }
};
