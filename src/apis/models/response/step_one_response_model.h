#pragma once

#include "apis/models/json_codec.h"

#include <QString>

// Answer of register and update-phone. Unlike most answers it has no "path" or "requestId",
// and the service always sends its envelope and "data".
struct StepOneResponseModel {
    struct Data {
        QString jwt; // non-empty when the customer may go on without an OTP
        QString sessionToConfirmed;
        QString phoneInput;
        QString phoneDB; // the phone number the service already holds for this identity document
        QString phoneT24;
        QString lastStep;
        QString type;
        bool showData = false;

        static const wire::Fields<Data> &fields()
        {
            static const wire::Fields<Data> list{{"jwt", &Data::jwt},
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

    QString status;
    QString code;
    QString message;
    Data data;

    static const wire::Fields<StepOneResponseModel> &fields()
    {
        using M = StepOneResponseModel;
        static const wire::Fields<M> list{
            {"status", &M::status}, {"code", &M::code}, {"message", &M::message}, {"data", &M::data}};
        return list;
    }

    static StepOneResponseModel fromJson(const wire::Json &json)
    {
        return wire::decodeFields<StepOneResponseModel>(json, wire::Presence::Required);
    }
    wire::Json toJson() const { return wire::encodeFields(*this); }
};
