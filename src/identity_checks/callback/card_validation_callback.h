#pragma once

#include "identity_checks/utils/card_validation_class.h"

#include <QImage>

namespace ekyc {

// Receives every document classification: the guide-frame image that was classified, its
// outcome after the side rule, and whether the screen accepts it.
class CardValidationCallBack {
public:
    virtual ~CardValidationCallBack() = default;
    virtual void takePicture(const QImage &image, CardValidationClass result, bool isValid) = 0;
};

} // namespace ekyc
