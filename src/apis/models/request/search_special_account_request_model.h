#pragma once

#include "apis/models/json_codec.h"

#include <QString>

// Body of the special-number search.
struct SearchSpecialAccountRequestModel {
    QString range;        // length range code of the wanted numbers
    QString suffix;       // wanted tail as typed; may be ""
    bool isPhone = false; // the search never looks for the phone number; StepTwoApi sends false

    wire::Json toJson() const { return {{"range", range}, {"suffix", suffix}, {"isPhone", isPhone}}; }

    static SearchSpecialAccountRequestModel fromJson(const wire::Json &json)
    {
        using wire::requiredField;
        return {requiredField<QString>(json, "range"), requiredField<QString>(json, "suffix"),
                requiredField<bool>(json, "isPhone")};
    }
};
