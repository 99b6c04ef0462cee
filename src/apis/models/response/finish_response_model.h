#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"

#include <QString>

namespace ekyc {

// Answer of the final OTP confirmation: the new account as the success screen shows it.
struct FinishResponseModel : wire::Record<FinishResponseModel, BaseResponseModel> {
    struct Data : wire::Record<Data> {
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
            static const wire::Fields<Data> list{
                {"fullName", &Data::fullName},
                {"accountNumber", &Data::accountNumber},
                {"fee", &Data::fee},
                {"van", &Data::van},
                {"timeOfHolding", &Data::timeOfHolding},
                {"zarUserName", &Data::zarUserName},
                {"cardName", &Data::cardName},
                {"addressReceiveCard", &Data::addressReceiveCard},
                {"addressBranch", &Data::addressBranch},
                wire::Unread<QString>{"code", "message", "status", "cif", "debitCardNumber", "zarReason",
                                      "registerFATCAStatus", "updateCifStatus", "zarStatus", "holdStatus",
                                      "accountNumberTransactionId", "sessionId"}};
            return list;
        }
    };

    Data data;

    static const wire::Fields<FinishResponseModel> &fields()
    {
        using M = FinishResponseModel;
        // An answer without "path" is not a confirmation, whatever its status says.
        static const wire::Fields<M> list{wire::Field<M>(BaseResponseModel::fields()).requiring(&M::path),
                                          {"data", &M::data}};
        return list;
    }
};

} // namespace ekyc
