#pragma once

#include "identity_checks/callback/card_validation_callback.h"

namespace ekyc {

// The capture screens' callback; what they do with a picture is theirs, the texts they show for
// each outcome are shared here.
class OnCardValidationCallback : public CardValidationCallBack {
public:
    static QString getMessageFromCardValidationResult(CardValidationClass result) { return screenMessage(result); }
};

} // namespace ekyc
