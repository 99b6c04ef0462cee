#pragma once

#include "camera/camera_types.h"
#include "identity_checks/sdk_config.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <optional>
#include <stdexcept>

// A frame that cannot be turned into a pixel image: a missing stride or size, or planes shorter
// (or, for BGRA, longer) than the frame's geometry requires.
class FrameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Pixel images are QImage in Format_RGBA8888: its bytes are red, green, blue, alpha, so each pixel
// read as a little-endian 32-bit word has red in bits 0-7 and alpha in bits 24-31, the layout the
// models and the conversion formulas use. Rows of a 4-byte format are never padded, and QImage
// brings JPEG encoding and implicit sharing for the copies the workers pass around.
class ImageUtils {
public:
    static constexpr QImage::Format pixelFormat = QImage::Format_RGBA8888;

    // Images from elsewhere (files, tests) in the pixel format; a pixel image is returned as it is.
    static QImage toPixelImage(const QImage &image);

    // Nothing for a format other than YUV 4:2:0 or BGRA 8888; throws FrameError for a malformed frame.
    static std::optional<QImage> convertCameraImage(const CameraFrame &frame);
    static QImage convertYUV420ToImage(const CameraFrame &frame);
    static QImage convertBGRA8888ToImage(const CameraFrame &frame);
    static std::uint32_t yuv2rgb(int y, int u, int v);

    static QImage cropImage(const QImage &image, const SdkConfig &config);
    // Quarter turns only: throws std::invalid_argument for any other angle.
    static QImage rotateClockwise(const QImage &image, int degrees);
    static QImage resizeNearest(const QImage &image, int width, int height);

    // Convert, then on Android turn upright by the camera's sensor orientation. Throws FrameError
    // when the frame yields no image.
    static QImage prepareFrame(const CameraFrame &frame, const SdkConfig &config);
};

// The rectangle of an image, shown scaled to cover the screen and centred, that lies under the
// guide frame; clamped to the image.
QRect guideFrameRect(QSize image, QSizeF screen, const MaskView &mask);
