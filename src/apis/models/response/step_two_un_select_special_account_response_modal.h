#pragma once

#include "apis/models/response/base_response_model.h"

namespace ekyc {

// Answer of declining special account numbers: the envelope alone.
struct StepTwoUnSelectSpecialAccountResponseModal : BaseResponseModel {
    static StepTwoUnSelectSpecialAccountResponseModal fromJson(const wire::Json &json)
    {
        return {BaseResponseModel::fromJson(json)};
    }
};

} // namespace ekyc
