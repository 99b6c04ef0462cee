#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"
#include "apis/models/response/lead_session.h"

namespace ekyc {

// Answer of register and update-phone. Unlike most answers its envelope has no "path" or
// "requestId", and the service always sends its envelope and "data".
struct StepOneResponseModel : wire::Record<StepOneResponseModel, AnswerOutcome, wire::Presence::Required> {
    struct Data : wire::Record<Data, LeadSession> {};

    Data data;

    static const wire::Fields<StepOneResponseModel> &fields()
    {
        return envelopeAndData<StepOneResponseModel, AnswerOutcome>();
    }
};

} // namespace ekyc
