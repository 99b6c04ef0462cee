#pragma once

#include "camera/camera_types.h"
#include "identity_checks/utils/tensor_image.h"

#include <QImage>
#include <QRect>

#include <span>

// A rectangle of the upright image resized by nearest neighbour to `size` and normalised into `values`, a
// [height, width, 3] tensor in red, green, blue order (rgbTensor of resizeNearest of the rectangle's copy).
struct UprightSample {
    QRect rect;
    QSize size;
    Normalisation normalisation;
    std::span<float> values;
};

// The pixels of the upright image (the frame turned clockwise by a quarter turn) under `cut`, and the samples,
// made in one pass down the frame in bands of a few rows: each band is converted into a buffer that stays in
// the caches, and the crop and the samples take their pixels from it, so the whole upright image is never made
// and nothing is read back from memory. Equal to cropping and sampling the turned converted frame.
// Throws FrameError for a frame that cannot be converted, std::invalid_argument for a turn that is not a quarter
// turn, a sample rectangle outside the upright image or of no pixels, or a tensor of the wrong size.
QImage cropAndSampleUpright(const CameraFrame &frame, int clockwiseDegrees, QRect cut,
                            std::span<const UprightSample> samples);
