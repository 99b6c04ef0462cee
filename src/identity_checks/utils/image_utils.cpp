#include "identity_checks/utils/image_utils.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::uint32_t opaque = 0xFF000000u;

inline std::uint32_t clampChannel(int value)
{
    return static_cast<std::uint32_t>(std::clamp(value, 0, 255));
}

// Every term of the conversion formulas is a multiple of 1/1024 or 1/131072, so it is exact in
// fixed point, and adding a half then flooring (an arithmetic shift) rounds halves away from zero
// for every sum that survives the clamp; a negative sum clamps to 0 either way.
inline std::uint32_t pixel(int y, int u, int v)
{
    const int red = (y * 1024 + v * 1436 - 179 * 1024 + 512) >> 10;
    const int green = (y * 131072 - u * 46549 + (44 + 91) * 131072 - v * 93604 + 65536) >> 17;
    const int blue = (y * 1024 + u * 1814 - 227 * 1024 + 512) >> 10;
    return opaque | clampChannel(blue) << 16 | clampChannel(green) << 8 | clampChannel(red);
}

[[noreturn]] void refuse(const QString &reason)
{
    throw FrameError(reason.toStdString());
}

void requireBytes(const FramePlane &plane, qsizetype needed, int index)
{
    if (plane.bytes.size() < needed)
        refuse(QStringLiteral("plane %1 holds %2 bytes, the frame needs %3")
                   .arg(index)
                   .arg(plane.bytes.size())
                   .arg(needed));
}

std::uint32_t *pixels(QImage &image)
{
    return reinterpret_cast<std::uint32_t *>(image.bits());
}

const std::uint32_t *pixels(const QImage &image)
{
    return reinterpret_cast<const std::uint32_t *>(image.constBits());
}

} // namespace

std::uint32_t ImageUtils::yuv2rgb(int y, int u, int v)
{
    return pixel(y, u, v);
}

QImage ImageUtils::toPixelImage(const QImage &image)
{
    return image.format() == pixelFormat ? image : image.convertToFormat(pixelFormat);
}

std::optional<QImage> ImageUtils::convertCameraImage(const CameraFrame &frame)
{
    switch (frame.format) {
    case FrameFormatGroup::Yuv420:
        return convertYUV420ToImage(frame);
    case FrameFormatGroup::Bgra8888:
        return convertBGRA8888ToImage(frame);
    case FrameFormatGroup::Unknown:
        break;
    }
    return std::nullopt;
}

QImage ImageUtils::convertYUV420ToImage(const CameraFrame &frame)
{
    const int width = frame.width;
    const int height = frame.height;
    if (width <= 0 || height <= 0)
        refuse(QStringLiteral("a %1 x %2 frame has no pixels").arg(width).arg(height));
    if (frame.planes.size() < 3)
        refuse(QStringLiteral("a YUV 4:2:0 frame needs 3 planes, this one has %1").arg(frame.planes.size()));
    const FramePlane &lumaPlane = frame.planes[0];
    const FramePlane &uPlane = frame.planes[1];
    const FramePlane &vPlane = frame.planes[2];
    if (!uPlane.bytesPerPixel)
        refuse(QStringLiteral("the chroma plane has no pixel stride"));
    const int uvPixelStride = *uPlane.bytesPerPixel;
    const int uvRowStride = uPlane.bytesPerRow;
    if (uvPixelStride <= 0 || uvRowStride <= 0)
        refuse(QStringLiteral("chroma strides %1 and %2 are not positive").arg(uvPixelStride).arg(uvRowStride));

    // Luma is read as tightly packed rows of the frame's width; both chroma planes use plane 1's strides.
    requireBytes(lumaPlane, qsizetype(width) * height, 0);
    const qsizetype lastChroma =
        qsizetype(uvPixelStride) * ((width - 1) / 2) + qsizetype(uvRowStride) * ((height - 1) / 2);
    requireBytes(uPlane, lastChroma + 1, 1);
    requireBytes(vPlane, lastChroma + 1, 2);

    QImage image(width, height, pixelFormat);
    const auto *luma = reinterpret_cast<const std::uint8_t *>(lumaPlane.bytes.constData());
    const auto *us = reinterpret_cast<const std::uint8_t *>(uPlane.bytes.constData());
    const auto *vs = reinterpret_cast<const std::uint8_t *>(vPlane.bytes.constData());
    std::uint32_t *out = pixels(image);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *lumaRow = luma + qsizetype(y) * width;
        const qsizetype chromaRow = qsizetype(uvRowStride) * (y / 2);
        std::uint32_t *outRow = out + qsizetype(y) * width;
        for (int x = 0; x < width; ++x) {
            const qsizetype uvIndex = chromaRow + qsizetype(uvPixelStride) * (x / 2);
            outRow[x] = pixel(lumaRow[x], us[uvIndex], vs[uvIndex]);
        }
    }
    return image;
}

QImage ImageUtils::convertBGRA8888ToImage(const CameraFrame &frame)
{
    if (frame.planes.isEmpty())
        refuse(QStringLiteral("a BGRA frame needs a plane"));
    const FramePlane &plane = frame.planes[0];
    if (!plane.width || !plane.height)
        refuse(QStringLiteral("the BGRA plane has no width or height"));
    const int width = *plane.width;
    const int height = *plane.height;
    if (width <= 0 || height <= 0)
        refuse(QStringLiteral("a %1 x %2 frame has no pixels").arg(width).arg(height));
    // Rows must be tightly packed: padded rows would be read as pixels, a short plane past its end.
    const qsizetype expected = qsizetype(width) * height * 4;
    if (plane.bytes.size() != expected)
        refuse(QStringLiteral("the BGRA plane holds %1 bytes, tightly packed rows need %2")
                   .arg(plane.bytes.size())
                   .arg(expected));

    QImage image(width, height, pixelFormat);
    const auto *in = reinterpret_cast<const std::uint8_t *>(plane.bytes.constData());
    std::uint32_t *out = pixels(image);
    for (qsizetype i = 0; i < qsizetype(width) * height; ++i) {
        const std::uint8_t *bgra = in + 4 * i;
        out[i] = std::uint32_t(bgra[3]) << 24 | std::uint32_t(bgra[0]) << 16 | std::uint32_t(bgra[1]) << 8 | bgra[2];
    }
    return image;
}

QRect guideFrameRect(QSize image, QSizeF screen, const MaskView &mask)
{
    const double w = image.width();
    const double h = image.height();
    const double k = (screen.width() / screen.height()) * (h / w);
    double fx, fy, fw, fh;
    if (k >= 1 || std::isnan(k)) {
        // The image fills the screen's width and overflows it vertically.
        const double shownHeight = screen.width() * h / w;
        fx = mask.left / screen.width();
        fy = (mask.top + (shownHeight - screen.height()) / 2) / shownHeight;
        fw = mask.width / screen.width();
        fh = mask.height / shownHeight;
    } else {
        const double shownWidth = screen.height() * w / h;
        fx = (mask.left + (shownWidth - screen.width()) / 2) / shownWidth;
        fy = mask.top / screen.height();
        fw = mask.width / shownWidth;
        fh = mask.height / screen.height();
    }
    const int x = std::clamp(int(std::round(fx * w)), 0, image.width() - 1);
    const int y = std::clamp(int(std::round(fy * h)), 0, image.height() - 1);
    const int cutWidth = std::min(int(std::round(fw * w)), image.width() - x);
    const int cutHeight = std::min(int(std::round(fh * h)), image.height() - y);
    return {x, y, cutWidth, cutHeight};
}

QImage ImageUtils::cropImage(const QImage &image, const SdkConfig &config)
{
    return image.copy(guideFrameRect(image.size(), config.screenSize, config.maskView));
}

QImage ImageUtils::rotateClockwise(const QImage &image, int degrees)
{
    const int turn = ((degrees % 360) + 360) % 360;
    if (turn % 90 != 0)
        throw std::invalid_argument("images turn by quarter turns only");
    if (turn == 0)
        return image;
    const int w = image.width();
    const int h = image.height();
    const bool sideways = turn != 180;
    QImage rotated(sideways ? h : w, sideways ? w : h, image.format());
    const std::uint32_t *in = pixels(image);
    std::uint32_t *out = pixels(rotated);
    const int outWidth = rotated.width();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int outX = w - 1 - x, outY = h - 1 - y; // 180
            if (turn == 90) {
                outX = h - 1 - y;
                outY = x;
            } else if (turn == 270) {
                outX = y;
                outY = w - 1 - x;
            }
            out[qsizetype(outY) * outWidth + outX] = in[qsizetype(y) * w + x];
        }
    }
    return rotated;
}

QImage ImageUtils::resizeNearest(const QImage &image, int width, int height)
{
    if (image.isNull() || width <= 0 || height <= 0)
        throw std::invalid_argument("cannot resize an empty image or to an empty size");
    if (image.width() == width && image.height() == height)
        return image;
    QImage resized(width, height, image.format());
    const std::uint32_t *in = pixels(image);
    std::uint32_t *out = pixels(resized);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t *inRow = in + qsizetype(y) * image.height() / height * image.width();
        for (int x = 0; x < width; ++x)
            out[qsizetype(y) * width + x] = inRow[qsizetype(x) * image.width() / width];
    }
    return resized;
}

QImage ImageUtils::prepareFrame(const CameraFrame &frame, const SdkConfig &config)
{
    std::optional<QImage> image = convertCameraImage(frame);
    if (!image)
        throw FrameError("frames of this format are not converted");
    if (config.platform == Platform::Android)
        return rotateClockwise(*image, config.camera.sensorOrientation);
    return *image;
}
