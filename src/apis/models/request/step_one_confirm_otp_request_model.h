#pragma once

#include "apis/models/json_codec.h"

#include <QString>

// Body of confirmOTP.
struct StepOneConfirmOTPRequestModel {
    QString phone;
    QString pid;
    QString channel; // the client identifier
    QString sessionToConfirmed;
    QString otp;
    QString partnerCode; // the module's partner key setting

    wire::Json toJson() const
    {
        return {{"phone", phone},     {"pid", pid},
                {"channel", channel}, {"sessionToConfirmed", sessionToConfirmed},
                {"otp", otp},         {"partnerCode", partnerCode}};
    }

    static StepOneConfirmOTPRequestModel fromJson(const wire::Json &json)
    {
        using wire::requiredField;
        return {requiredField<QString>(json, "phone"),   requiredField<QString>(json, "pid"),
                requiredField<QString>(json, "channel"), requiredField<QString>(json, "sessionToConfirmed"),
                requiredField<QString>(json, "otp"),     requiredField<QString>(json, "partnerCode")};
    }
};
