#pragma once

#include "identity_checks/utils/frame_rows.h"
#include "identity_checks/utils/image_pool.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <span>

namespace ekyc {

// A rectangle of the upright image resized by nearest neighbour to `size`, as pixel words row by row (the pixels of
// resizeNearest of the rectangle's copy), ready for normalisePixels.
struct UprightSample {
    QRect rect;
    QSize size;
    std::span<std::uint32_t> pixels;
};

// The pixels of the upright image (the frame turned clockwise by a quarter turn) under `cut`, and the samples,
// made in one pass down the frame in bands of a few rows: each band is converted into a buffer that stays in
// the caches, and the crop and the samples take their pixels from it, so the whole upright image is never made
// and nothing is read back from memory. Equal to cropping and sampling the turned converted frame.
// Throws std::invalid_argument for a turn that is not a quarter turn, a cut or sample rectangle outside the
// upright image or of no pixels, or room for other than a sample's size's pixels.
// The crop is written into an image taken from the pool; a new image when there is none.
QImage cropAndSampleUpright(FrameRows &rows, int clockwiseDegrees, QRect cut, std::span<const UprightSample> samples,
                            ImagePool &pool);
QImage cropAndSampleUpright(FrameRows &rows, int clockwiseDegrees, QRect cut, std::span<const UprightSample> samples);
// The samples alone, for a caller that reads no crop: only the pixels the samples pick are converted, sample by
// sample, a few of its source rows at a time. Throws as cropAndSampleUpright does for the turn and the samples.
void sampleUpright(FrameRows &rows, int clockwiseDegrees, std::span<const UprightSample> samples);

} // namespace ekyc
