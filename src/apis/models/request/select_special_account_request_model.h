#pragma once

#include "apis/models/json_codec.h"

#include <QString>

// Body of the special-account reservation.
struct SelectSpecialAccountRequestModel {
    QString accountNumber;
    bool isPhone = false; // the number is the customer's phone number

    wire::Json toJson() const { return {{"accountNumber", accountNumber}, {"isPhone", isPhone}}; }

    static SelectSpecialAccountRequestModel fromJson(const wire::Json &json)
    {
        return {wire::requiredField<QString>(json, "accountNumber"), wire::requiredField<bool>(json, "isPhone")};
    }
};
