#include "support/frames.h"

#include "identity_checks/utils/image_utils.h"

#include <algorithm>
#include <cmath>

namespace ekyc {

namespace test_frames {

namespace {

void fillYuv(CameraFrame &frame, const QImage *rgba)
{
    const int w = frame.width;
    const int h = frame.height;
    const int lumaStride = frame.planes[0].bytesPerRow;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double luma = (x * 37 + y * 91) % 256;
            if (rgba) {
                const QColor c = rgba->pixelColor(x, y);
                luma = 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
            }
            frame.planes[0].bytes[y * lumaStride + x] = char(std::clamp(int(std::lround(luma)), 0, 255));
        }
    }
    const int uvStride = frame.planes[1].bytesPerRow;
    const int pixelStride = *frame.planes[1].bytesPerPixel;
    for (int cy = 0; cy < (h + 1) / 2; ++cy) {
        for (int cx = 0; cx < (w + 1) / 2; ++cx) {
            double u = (cx * 53 + cy * 29 + 7) % 256;
            double v = (cx * 17 + cy * 61 + 101) % 256;
            if (rgba) {
                const QColor c = rgba->pixelColor(cx * 2, cy * 2);
                const double luma = 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
                u = 128 + (c.blue() - luma) / 1.772;
                v = 128 + (c.red() - luma) / 1.402;
            }
            const int index = cy * uvStride + cx * pixelStride;
            frame.planes[1].bytes[index] = char(std::clamp(int(std::lround(u)), 0, 255));
            frame.planes[2].bytes[index] = char(std::clamp(int(std::lround(v)), 0, 255));
        }
    }
}

CameraFrame emptyYuv(int width, int height, int pixelStride, int rowPadding)
{
    CameraFrame frame{FrameFormatGroup::Yuv420, width, height, {}};
    const int chromaWidth = (width + 1) / 2;
    const int uvRowStride = chromaWidth * pixelStride + rowPadding;
    const int chromaRows = (height + 1) / 2;
    // Like Android's buffers, each plane ends at its last sample, without the row padding.
    const int lumaStride = width + rowPadding;
    const int lumaBytes = lumaStride * (height - 1) + width;
    const int chromaBytes = uvRowStride * (chromaRows - 1) + pixelStride * (chromaWidth - 1) + 1;
    frame.planes << FramePlane{QByteArray(lumaBytes, '\0'), lumaStride, 1, width, height}
                 << FramePlane{QByteArray(chromaBytes, '\0'), uvRowStride, pixelStride, chromaWidth, chromaRows}
                 << FramePlane{QByteArray(chromaBytes, '\0'), uvRowStride, pixelStride, chromaWidth, chromaRows};
    return frame;
}

} // namespace

CameraFrame yuv420(int width, int height, bool interleaved, int rowPadding)
{
    return yuv420(width, height, interleaved ? 2 : 1, rowPadding);
}

CameraFrame yuv420(int width, int height, int pixelStride, int rowPadding)
{
    CameraFrame frame = emptyYuv(width, height, pixelStride, rowPadding);
    fillYuv(frame, nullptr);
    return frame;
}

CameraFrame yuv420FromImage(const QImage &rgba)
{
    CameraFrame frame = emptyYuv(rgba.width(), rgba.height(), 2, 0);
    fillYuv(frame, &rgba);
    return frame;
}

CameraFrame bgra8888(const QImage &rgba)
{
    const QImage image = rgba.convertToFormat(QImage::Format_ARGB32); // B, G, R, A bytes on little-endian
    QByteArray bytes;
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 4);
    return {FrameFormatGroup::Bgra8888,
            image.width(),
            image.height(),
            {FramePlane{bytes, image.width() * 4, 4, image.width(), image.height()}}};
}

std::uint8_t lumaAt(const CameraFrame &frame, int x, int y)
{
    return std::uint8_t(frame.planes[0].bytes[y * frame.planes[0].bytesPerRow + x]);
}

QImage converted(const CameraFrame &frame)
{
    std::optional<QImage> image = ImageUtils::convertCameraImage(frame);
    if (!image)
        throw FrameError("frames of this format are not converted");
    return *image;
}

} // namespace test_frames

} // namespace ekyc
