#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"

#include <QString>

// Answer of confirmOTP: the envelope and the token for every later request.
struct StepOneConfirmOTPResponseModel : BaseResponseModel {
    struct Data {
        qint64 id = 0;
        QString jwt;
        QString sessionToConfirmed;
        QString phoneInput;
        QString phoneDB;
        QString phoneT24;
        QString lastStep; // drives the resume routing together with type
        QString type;
        bool showData = false;

        static const wire::Fields<Data> &fields()
        {
            static const wire::Fields<Data> list{{"id", &Data::id},
                                                 {"jwt", &Data::jwt},
                                                 {"sessionToConfirmed", &Data::sessionToConfirmed},
                                                 {"phoneInput", &Data::phoneInput},
                                                 {"phoneDB", &Data::phoneDB},
                                                 {"phoneT24", &Data::phoneT24},
                                                 {"lastStep", &Data::lastStep},
                                                 {"type", &Data::type},
                                                 {"showData", &Data::showData}};
            return list;
        }

        static Data fromJson(const wire::Json &json) { return wire::decodeFields<Data>(json); }
        wire::Json toJson() const { return wire::encodeFields(*this); }
    };

    Data data;

    static const wire::Fields<StepOneConfirmOTPResponseModel> &fields()
    {
        return withData<StepOneConfirmOTPResponseModel>();
    }
    static StepOneConfirmOTPResponseModel fromJson(const wire::Json &json)
    {
        return wire::decodeFields<StepOneConfirmOTPResponseModel>(json);
    }
    wire::Json toJson() const { return wire::encodeFields(*this); }
};
