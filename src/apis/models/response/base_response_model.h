#pragma once

#include "apis/models/json_codec.h"

#include <QString>

namespace ekyc {

// The envelope every answer of the service carries at its top level.
struct BaseResponseModel {
    QString status;  // "SUCCESS" or "FAIL"
    QString code;    // business result code, such as "LEAD-01"
    QString message; // for the customer, Vietnamese
    QString path;
    QString requestId;

    // Most answers may leave any envelope field out; the few that need some say so where they
    // take these in.
    static const wire::Fields<BaseResponseModel> &fields()
    {
        using M = BaseResponseModel;
        static const wire::Fields<M> list{{"status", &M::status},
                                          {"code", &M::code},
                                          {"message", &M::message},
                                          {"path", &M::path},
                                          {"requestId", &M::requestId}};
        return list;
    }

    // The envelope followed by "data", as most answers that carry one are written.
    template <typename Answer> static const wire::Fields<Answer> &withData()
    {
        static const wire::Fields<Answer> list{{fields()}, {"data", &Answer::data}};
        return list;
    }

    static BaseResponseModel fromJson(const wire::Json &json) { return wire::decodeFields<BaseResponseModel>(json); }
    wire::Json toJson() const { return wire::encodeFields(*this); }
};

} // namespace ekyc
