#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"

#include <QString>

// Answer of the final OTP confirmation: the new account as the success screen shows it.
struct FinishResponseModel : BaseResponseModel {
    struct Data {
        QString fullName;
        QString accountNumber;
        QString fee; // opening fee, without its currency
        QString van; // account the fee is collected from
        QString timeOfHolding;
        QString zarUserName; // user name of the digital service
        QString cardName;
        QString addressReceiveCard;
        QString addressBranch;

        static const wire::Fields<Data> &fields()
        {
            static const wire::Fields<Data> list{{"fullName", &Data::fullName},
                                                 {"accountNumber", &Data::accountNumber},
                                                 {"fee", &Data::fee},
                                                 {"van", &Data::van},
                                                 {"timeOfHolding", &Data::timeOfHolding},
                                                 {"zarUserName", &Data::zarUserName},
                                                 {"cardName", &Data::cardName},
                                                 {"addressReceiveCard", &Data::addressReceiveCard},
                                                 {"addressBranch", &Data::addressBranch}};
            return list;
        }

        static Data fromJson(const wire::Json &json)
        {
            Data data = wire::decodeFields<Data>(json);
            wire::checkOptionalFields<QString>(
                json, {"code", "message", "status", "cif", "debitCardNumber", "zarReason", "registerFATCAStatus",
                       "updateCifStatus", "zarStatus", "holdStatus", "accountNumberTransactionId", "sessionId"});
            return data;
        }

        wire::Json toJson() const { return wire::encodeFields(*this); }
    };

    Data data;

    // An answer without "path" is not a confirmation, whatever its status says.
    static FinishResponseModel fromJson(const wire::Json &json)
    {
        BaseResponseModel envelope = BaseResponseModel::fromJson(json);
        envelope.path = wire::requiredField<QString>(json, "path");
        return {std::move(envelope), wire::model<Data>(json, "data", wire::Presence::Optional)};
    }

    wire::Json toJson() const { return BaseResponseModel::toJson(data.toJson()); }
};
