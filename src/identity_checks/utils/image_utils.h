#pragma once

#include "ekyc/camera_types.h"
#include "identity_checks/sdk_config.h"
#include "identity_checks/utils/frame_error.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace ekyc {

// Pixel images are QImage in Format_RGBA8888: its bytes are red, green, blue, alpha, so each pixel
// read as a little-endian 32-bit word has red in bits 0-7 and alpha in bits 24-31, the layout the
// models and the conversion formulas use. Rows of a 4-byte format are never padded, and QImage
// brings JPEG encoding and implicit sharing for the copies the workers pass around.
class ImageUtils {
public:
    static constexpr QImage::Format pixelFormat = QImage::Format_RGBA8888;

    // Images from elsewhere (files, tests) in the pixel format; a pixel image is returned as it is.
    static QImage toPixelImage(const QImage &image);
    // An image of the size, its pixels not set. Throws FrameError, before anything is allocated, for a size QImage
    // does not take (it refuses rows of 2^31 bits and more: a pixel image 2^26 pixels wide), and std::bad_alloc
    // when the memory is not there.
    static QImage newImage(QSize size, QImage::Format format = pixelFormat);
    // The same in memory aligned to 64 bytes, for rows written with whole streamed registers.
    static QImage newAlignedImage(QSize size);

    // Nothing for a format other than YUV 4:2:0 or BGRA 8888; throws FrameError for a malformed frame.
    static std::optional<QImage> convertCameraImage(const CameraFrame &frame);
    static QImage convertYUV420ToImage(const CameraFrame &frame);
    static QImage convertBGRA8888ToImage(const CameraFrame &frame);
    static std::uint32_t yuv2rgb(int y, int u, int v);

    // Quarter turns only: throws std::invalid_argument for any other angle.
    static QImage rotateClockwise(const QImage &image, int degrees);
    static QImage resizeNearest(const QImage &image, int width, int height);

    // The clockwise turn that makes frames upright: the sensor orientation, none on iOS, whose frames come upright.
    static int uprightTurn(const SdkConfig &config);
};

// Where the pixels of an image turned clockwise by a quarter turn come from: pixel (x, y) of the
// turned image is pixel origin + x * dx + y * dy of the source's pixel array.
struct QuarterTurn {
    int degrees; // 0, 90, 180 or 270
    QSize size;  // of the turned image
    qsizetype origin;
    qsizetype dx;
    qsizetype dy;
};
// Throws std::invalid_argument for an angle that is not a quarter turn.
QuarterTurn quarterTurn(QSize source, int degrees);

// Pixel (x, y) of a size.width() x size.height() region of a turned image is in[x * dx + y * dy] (see QuarterTurn);
// writes the region to out, rows outStride pixels apart.
void turnPixels(const std::uint32_t *in, qsizetype dx, qsizetype dy, QSize size, std::uint32_t *out,
                qsizetype outStride);

// Calls visit(x, y) for every pixel of a width x height grid in square tiles, row by row within each
// tile. Reading a turned image tile by tile uses each source cache line whole before moving on,
// where reading it row by row would walk the source's columns.
template <typename Visit> void inTiles(int width, int height, Visit &&visit)
{
    constexpr int tile = 16;
    for (int tileY = 0; tileY < height; tileY += tile) {
        const int endY = std::min(tileY + tile, height);
        for (int tileX = 0; tileX < width; tileX += tile) {
            const int endX = std::min(tileX + tile, width);
            for (int y = tileY; y < endY; ++y)
                for (int x = tileX; x < endX; ++x)
                    visit(x, y);
        }
    }
}

// The rectangle of an image, shown scaled to cover the screen and centred, that lies under the
// guide frame; clamped to the image.
QRect guideFrameRect(QSize image, QSizeF screen, const MaskView &mask);

} // namespace ekyc
