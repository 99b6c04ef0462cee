#pragma once

#include "apis/models/response/base_response_model.h"

namespace ekyc {

// Answer of declining special account numbers: the envelope alone.
struct StepTwoUnSelectSpecialAccountResponseModal
    : wire::Record<StepTwoUnSelectSpecialAccountResponseModal, BaseResponseModel> {};

} // namespace ekyc
