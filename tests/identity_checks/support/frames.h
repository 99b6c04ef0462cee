#pragma once

#include "ekyc/camera_types.h"

#include <QImage>

#include <cstdint>

namespace ekyc {

// Camera frames built from a picture, the way the two camera services lay them out.
namespace test_frames {

// Chroma samples at half resolution, Y, U and V rows each padded by rowPadding bytes, with
// U and V interleaved (pixel stride 2, as Android delivers NV21) or planar (pixel stride 1).
CameraFrame yuv420(int width, int height, bool interleaved, int rowPadding = 0);
// The same with chroma samples pixelStride bytes apart.
CameraFrame yuv420(int width, int height, int pixelStride, int rowPadding);
// Fills a YUV frame from a picture through the inverse of the module's colour formulas, close
// enough for the models' coarse cells and code colours.
CameraFrame yuv420FromImage(const QImage &rgba);
CameraFrame bgra8888(const QImage &rgba);

std::uint8_t lumaAt(const CameraFrame &frame, int x, int y);

// The frame's picture; throws FrameError when it yields none, as for a format that is not converted.
QImage converted(const CameraFrame &frame);

} // namespace test_frames

} // namespace ekyc
