#pragma once

#include "apis/models/json_codec.h"

#include <QString>

namespace ekyc {

// How the service says a request went: the part of the envelope that every answer carries at its
// top level, even the few that carry no more of it.
struct AnswerOutcome {
    QString status;  // "SUCCESS" or "FAIL"
    QString code;    // business result code, such as "LEAD-01"
    QString message; // for the customer, Vietnamese

    static const wire::Fields<AnswerOutcome> &fields()
    {
        using M = AnswerOutcome;
        static const wire::Fields<M> list{{"status", &M::status}, {"code", &M::code}, {"message", &M::message}};
        return list;
    }
};

// The envelope most answers of the service carry at their top level.
struct BaseResponseModel : wire::Record<BaseResponseModel, AnswerOutcome> {
    QString path;
    QString requestId;

    // Most answers may leave any envelope field out; the few that need some say so where they
    // take these in.
    static const wire::Fields<BaseResponseModel> &fields()
    {
        using M = BaseResponseModel;
        static const wire::Fields<M> list{{AnswerOutcome::fields()}, {"path", &M::path}, {"requestId", &M::requestId}};
        return list;
    }
};

// An envelope followed by "data", as the answers that carry one are written.
template <typename Answer, typename Envelope = BaseResponseModel> const wire::Fields<Answer> &envelopeAndData()
{
    static const wire::Fields<Answer> list{{Envelope::fields()}, {"data", &Answer::data}};
    return list;
}

} // namespace ekyc
