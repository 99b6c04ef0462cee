#pragma once

#include "ekyc/camera_types.h"
#include "ekyc/platform.h"

#include <QSizeF>

#include <stdexcept>

namespace ekyc {

// The guide frame in screen points.
struct MaskView {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The document side a capture screen expects.
enum class ValidationStep { CARDFRONT, CARDBACK };

// What a screen hands to the on-device checks. The platform decides whether frames are turned
// upright by the sensor orientation and whether the head-turn percentage is negated, both of
// which only Android needs; it is a field so that both branches run anywhere.
struct SdkConfig {
    QSizeF screenSize;
    MaskView maskView;
    ValidationStep step = ValidationStep::CARDFRONT;
    CameraDescriptor camera;
    Platform platform = buildPlatform();
};

// A config the checks cannot place a guide frame with, such as one built before layout (a screen of 0 x 0).
class ConfigError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The config as it is; throws ConfigError unless its screen size is positive and its guide frame's values are numbers.
SdkConfig laidOut(SdkConfig config);

} // namespace ekyc
