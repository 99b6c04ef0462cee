#pragma once

#include "apis/models/json_codec.h"

#include <QString>

namespace ekyc {

// Body of the special-account reservation.
struct SelectSpecialAccountRequestModel {
    QString accountNumber;
    bool isPhone = false; // the number is the customer's phone number

    static const wire::Fields<SelectSpecialAccountRequestModel> &fields()
    {
        using M = SelectSpecialAccountRequestModel;
        static const wire::Fields<M> list{{"accountNumber", &M::accountNumber}, {"isPhone", &M::isPhone}};
        return list;
    }

    static SelectSpecialAccountRequestModel fromJson(const wire::Json &json)
    {
        return wire::decodeFields<SelectSpecialAccountRequestModel>(json, wire::Presence::Required);
    }
    wire::Json toJson() const { return wire::encodeFields(*this); }
};

} // namespace ekyc
