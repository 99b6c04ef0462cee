#pragma once

#include "apis/models/json_codec.h"

#include <QString>

namespace ekyc {

// Body of the special-number search.
struct SearchSpecialAccountRequestModel {
    QString range;        // length range code of the wanted numbers
    QString suffix;       // wanted tail as typed; may be ""
    bool isPhone = false; // the search never looks for the phone number; StepTwoApi sends false

    static const wire::Fields<SearchSpecialAccountRequestModel> &fields()
    {
        using M = SearchSpecialAccountRequestModel;
        static const wire::Fields<M> list{{"range", &M::range}, {"suffix", &M::suffix}, {"isPhone", &M::isPhone}};
        return list;
    }

    static SearchSpecialAccountRequestModel fromJson(const wire::Json &json)
    {
        return wire::decodeFields<SearchSpecialAccountRequestModel>(json, wire::Presence::Required);
    }
    wire::Json toJson() const { return wire::encodeFields(*this); }
};

} // namespace ekyc
