#pragma once

#include "camera/camera_types.h"
#include "shell/platform.h"

#include <QSizeF>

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
