#pragma once

#include "apis/models/json_codec.h"

#include <QString>

// Body of register and update-phone.
struct StepOneRequestModel {
    QString phone;
    QString pid;
    QString channel;     // the client identifier
    QString partnerCode; // the module's partner key setting, not the host's PARTNER_CODE header

    wire::Json toJson() const
    {
        return {{"phone", phone}, {"pid", pid}, {"channel", channel}, {"partnerCode", partnerCode}};
    }

    static StepOneRequestModel fromJson(const wire::Json &json)
    {
        using wire::requiredField;
        return {requiredField<QString>(json, "phone"), requiredField<QString>(json, "pid"),
                requiredField<QString>(json, "channel"), requiredField<QString>(json, "partnerCode")};
    }
};
