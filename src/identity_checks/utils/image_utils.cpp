#include "identity_checks/utils/image_utils.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t opaque = 0xFF000000u;

// Every term of the colour formulas is a multiple of 1/1024 or 1/131072, so the sums are exact in
// fixed point, and adding a half before an arithmetic shift (a floor) rounds halves away from
// zero for every sum that survives the clamp (a negative sum clamps to 0 either way). As y is a
// whole number, floor(y + t) = y + floor(t): each channel is luma plus an offset that depends on
// the chroma sample alone, which four pixels share.
struct ChromaOffsets {
    int red;
    int green;
    int blue;
};

inline ChromaOffsets chromaOffsets(int u, int v)
{
    return {(v * 1436 - 179 * 1024 + 512) >> 10, ((44 + 91) * 131072 + 65536 - u * 46549 - v * 93604) >> 17,
            (u * 1814 - 227 * 1024 + 512) >> 10};
}

// Offsets lie within [-227, 180], so luma plus offset fits 16 bits, which vectorises twice as wide.
[[gnu::always_inline]] inline std::uint32_t channel(std::int16_t luma, std::int16_t offset)
{
    return static_cast<std::uint8_t>(std::clamp<std::int16_t>(static_cast<std::int16_t>(luma + offset), 0, 255));
}

[[gnu::always_inline]] inline std::uint32_t pixel(std::int16_t y, std::int16_t red, std::int16_t green,
                                                  std::int16_t blue)
{
    return opaque | channel(y, blue) << 16 | channel(y, green) << 8 | channel(y, red);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define EKYC_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define EKYC_VECTOR_CLONES
#endif

template <int PixelStride>
[[gnu::always_inline]] inline void chromaSamples(const std::uint8_t *u, const std::uint8_t *v, int stride, int samples,
                                                 std::int16_t *red, std::int16_t *green, std::int16_t *blue)
{
    if constexpr (PixelStride > 0)
        stride = PixelStride;
    for (int c = 0; c < samples; ++c) {
        const ChromaOffsets o = chromaOffsets(u[c * stride], v[c * stride]);
        red[2 * c] = red[2 * c + 1] = static_cast<std::int16_t>(o.red);
        green[2 * c] = green[2 * c + 1] = static_cast<std::int16_t>(o.green);
        blue[2 * c] = blue[2 * c + 1] = static_cast<std::int16_t>(o.blue);
    }
}

// The chroma offsets of one chroma row, spread to both columns that share each sample. The planar and interleaved
// layouts get loops of their own, which the compiler vectorises; on x86-64 every vectorised loop
// is also built for AVX2 and picked at run time.
EKYC_VECTOR_CLONES
void chromaRow(const std::uint8_t *u, const std::uint8_t *v, int pixelStride, int samples, std::int16_t *red,
               std::int16_t *green, std::int16_t *blue)
{
    if (pixelStride == 1)
        chromaSamples<1>(u, v, pixelStride, samples, red, green, blue);
    else if (pixelStride == 2)
        chromaSamples<2>(u, v, pixelStride, samples, red, green, blue);
    else
        chromaSamples<0>(u, v, pixelStride, samples, red, green, blue);
}

// One row of pixels from luma and the chroma offsets spread to every column.
EKYC_VECTOR_CLONES
void convertRow(const std::uint8_t *luma, const std::int16_t *red, const std::int16_t *green, const std::int16_t *blue,
                std::uint32_t *out, int width)
{
    for (int x = 0; x < width; ++x) {
        out[x] = pixel(luma[x], red[x], green[x], blue[x]);
    }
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
    const ChromaOffsets o = chromaOffsets(u, v);
    return pixel(static_cast<std::int16_t>(y), static_cast<std::int16_t>(o.red), static_cast<std::int16_t>(o.green),
                 static_cast<std::int16_t>(o.blue));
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
    const int samples = (width + 1) / 2;
    std::vector<std::int16_t> offsets(static_cast<std::size_t>(samples) * 6);
    std::int16_t *red = offsets.data();
    std::int16_t *green = red + 2 * samples;
    std::int16_t *blue = green + 2 * samples;
    for (int y = 0; y < height; ++y) {
        if (y % 2 == 0) {
            const qsizetype chromaRowStart = qsizetype(uvRowStride) * (y / 2);
            chromaRow(us + chromaRowStart, vs + chromaRowStart, uvPixelStride, samples, red, green, blue);
        }
        convertRow(luma + qsizetype(y) * width, red, green, blue, out + qsizetype(y) * width, width);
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
    const qsizetype w = image.width();
    const qsizetype h = image.height();
    const bool sideways = turn != 180;
    QImage rotated(int(sideways ? h : w), int(sideways ? w : h), image.format());
    // Output pixel (x, y) reads source pixel origin + x * dx + y * dy.
    qsizetype origin = (h - 1) * w + w - 1, dx = -1, dy = -w; // 180
    if (turn == 90) {
        origin = (h - 1) * w;
        dx = -w;
        dy = 1;
    } else if (turn == 270) {
        origin = w - 1;
        dx = w;
        dy = -1;
    }
    const std::uint32_t *in = pixels(image);
    std::uint32_t *out = pixels(rotated);
    const int outWidth = rotated.width();
    const int outHeight = rotated.height();
    // In strips a few columns wide and the image tall: a quarter turn then reads a few source rows
    // front to back, which the processor streams, instead of walking source columns.
    constexpr int strip = 4;
    for (int stripX = 0; stripX < outWidth; stripX += strip) {
        const int endX = std::min(stripX + strip, outWidth);
        for (int y = 0; y < outHeight; ++y) {
            std::uint32_t *outRow = out + qsizetype(y) * outWidth;
            const std::uint32_t *source = in + origin + y * dy;
            for (int x = stripX; x < endX; ++x)
                outRow[x] = source[x * dx];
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
    std::vector<int> sourceColumns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        sourceColumns[static_cast<std::size_t>(x)] = int(qsizetype(x) * image.width() / width);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t *inRow = in + qsizetype(y) * image.height() / height * image.width();
        std::uint32_t *outRow = out + qsizetype(y) * width;
        for (int x = 0; x < width; ++x)
            outRow[x] = inRow[sourceColumns[static_cast<std::size_t>(x)]];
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
