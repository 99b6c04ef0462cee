#include "identity_checks/utils/image_utils.h"

#include "identity_checks/utils/frame_rows.h"
#include "identity_checks/utils/lanes.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace ekyc {

namespace {

constexpr std::uint32_t opaque = 0xFF000000u;

using lanes::Lanes;
using lanes::load;
using lanes::store;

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
    const yuv_rows::ChromaOffsets o = yuv_rows::chromaOffsets(u, v);
    const auto channel = [y](int offset) { return std::uint32_t(std::clamp(y + offset, 0, 255)); };
    return opaque | channel(o.blue) << 16 | channel(o.green) << 8 | channel(o.red);
}

namespace {

// QImage checks a size when it is made and, if it refuses, gives a null image without calling the clean-up of the
// memory it was handed. A probe over one byte asks it without allocating: it reads no pixel while being made.
void requireImageSize(QSize size, QImage::Format format)
{
    static const uchar probeByte = 0;
    if (size.isEmpty() || QImage(&probeByte, size.width(), size.height(), format).isNull())
        throw FrameError(
            QStringLiteral("a %1 x %2 pixel image cannot be made").arg(size.width()).arg(size.height()).toStdString());
}

} // namespace

QImage ImageUtils::newImage(QSize size, QImage::Format format)
{
    requireImageSize(size, format);
    QImage image(size, format);
    if (image.isNull())
        throw std::bad_alloc();
    return image;
}

QImage ImageUtils::newAlignedImage(QSize size)
{
    requireImageSize(size, pixelFormat);
    constexpr std::size_t alignment = 64;
    const std::size_t bytes = std::size_t(size.width()) * std::size_t(size.height()) * 4;
    void *data = std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
    if (!data)
        throw std::bad_alloc();
    return QImage(
        static_cast<uchar *>(data), size.width(), size.height(), qsizetype(size.width()) * 4, pixelFormat,
        [](void *memory) { std::free(memory); }, data);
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

namespace {

// The size of the processor's last-level cache as Linux reports it (the largest cache of the first processor), 0
// where it is not known.
qsizetype lastLevelCacheBytes()
{
    qsizetype largest = 0;
    for (int index = 0;; ++index) {
        QFile file(QStringLiteral("/sys/devices/system/cpu/cpu0/cache/index%1/size").arg(index));
        if (!file.open(QIODevice::ReadOnly))
            break;
        // "32768K", or a size in bytes, "M" or "G"
        const QByteArray text = file.readAll().trimmed();
        const qsizetype unit = text.endsWith('K')   ? 1 << 10
                               : text.endsWith('M') ? 1 << 20
                               : text.endsWith('G') ? 1 << 30
                                                    : 1;
        const qsizetype value = (unit == 1 ? text : text.chopped(1)).toLongLong();
        largest = std::max(largest, value * unit);
    }
    return largest;
}

// Only an image larger than the last-level cache is written past it: one that fits stays there until it is read
// (converted frames are read back at once), and streaming it would send it to memory to be read from there. Where
// the cache's size is not known, nothing is streamed.
bool streamedImage(QSize size)
{
    static const qsizetype cacheBytes = lastLevelCacheBytes();
    return cacheBytes > 0 && qsizetype(size.width()) * size.height() * 4 > cacheBytes;
}

QImage convertAs(const CameraFrame &frame, FrameFormatGroup format)
{
    FrameRows rows(frame, format);
    const bool streamed = streamedImage(rows.size());
    // Streamed stores of whole 32-byte registers are markedly faster than of their halves, so a large image gets
    // memory aligned for them.
    QImage image = streamed ? ImageUtils::newAlignedImage(rows.size()) : ImageUtils::newImage(rows.size());
    rows.convert(0, image.height(), pixels(image), streamed ? yuv_rows::Stores::Streamed : yuv_rows::Stores::Cached);
    return image;
}

} // namespace

QImage ImageUtils::convertYUV420ToImage(const CameraFrame &frame)
{
    return convertAs(frame, FrameFormatGroup::Yuv420);
}

QImage ImageUtils::convertBGRA8888ToImage(const CameraFrame &frame)
{
    return convertAs(frame, FrameFormatGroup::Bgra8888);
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

QuarterTurn quarterTurn(QSize source, int degrees)
{
    const int turn = ((degrees % 360) + 360) % 360;
    if (turn % 90 != 0)
        throw std::invalid_argument("images turn by quarter turns only");
    const qsizetype w = source.width();
    const qsizetype h = source.height();
    switch (turn) {
    case 90:
        return {turn, source.transposed(), (h - 1) * w, -w, 1};
    case 180:
        return {turn, source, (h - 1) * w + w - 1, -1, -w};
    case 270:
        return {turn, source.transposed(), w - 1, w, -1};
    default:
        return {turn, source, 0, 1, w};
    }
}

namespace {

using Quad = Lanes<std::uint32_t, 4>;

// A sideways turn moves 4 x 4 blocks: four runs of four pixels along source rows become four output rows.
// Runs read downwards (dy = -1) come reversed, so their rows are stored bottom up.
void turnBlock(const std::uint32_t *in, qsizetype dx, qsizetype dy, std::uint32_t *out, qsizetype width)
{
    const std::uint32_t *run = dy > 0 ? in : in + 3 * dy;
    Quad r0, r1, r2, r3;
    load(r0, run);
    load(r1, run + dx);
    load(r2, run + 2 * dx);
    load(r3, run + 3 * dx);
    const Quad low01 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5),
               high01 = __builtin_shufflevector(r0, r1, 2, 6, 3, 7);
    const Quad low23 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5),
               high23 = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
    const Quad rows[4] = {
        __builtin_shufflevector(low01, low23, 0, 1, 4, 5), __builtin_shufflevector(low01, low23, 2, 3, 6, 7),
        __builtin_shufflevector(high01, high23, 0, 1, 4, 5), __builtin_shufflevector(high01, high23, 2, 3, 6, 7)};
    for (int k = 0; k < 4; ++k)
        store(out + (dy > 0 ? k : 3 - k) * width, rows[k]);
}

} // namespace

void turnPixels(const std::uint32_t *in, qsizetype dx, qsizetype dy, QSize size, std::uint32_t *out,
                qsizetype outStride)
{
    const auto onePixel = [=](qsizetype x, qsizetype y) { out[y * outStride + x] = in[x * dx + y * dy]; };
    if (dx == 1) {
        for (int y = 0; y < size.height(); ++y)
            std::memcpy(out + y * outStride, in + y * dy, std::size_t(size.width()) * sizeof *out);
        return;
    }
    if (dy == 1 || dy == -1) {
        // Sideways: 4 x 4 blocks where the region has whole blocks, pixel by pixel along its right and bottom edges.
        const int blocksWide = size.width() / 4;
        const int blocksHigh = size.height() / 4;
        // In tiles of 4 x 4 blocks, so that each source line is used whole; the output lines of the tile row after
        // next are fetched ahead for writing, as they are written in short pieces across many rows.
        constexpr int tile = 4;
        for (int tileY = 0; tileY < blocksHigh; tileY += tile) {
            const qsizetype aheadEnd = std::min<qsizetype>(4 * (tileY + 3 * tile), size.height());
            for (qsizetype ahead = 4 * (tileY + 2 * tile); ahead < aheadEnd; ++ahead)
                for (qsizetype x = 0; x < size.width(); x += 16)
                    __builtin_prefetch(out + ahead * outStride + x, 1);
            const int endY = std::min(tileY + tile, blocksHigh);
            for (int tileX = 0; tileX < blocksWide; tileX += tile) {
                const int endX = std::min(tileX + tile, blocksWide);
                for (qsizetype by = tileY; by < endY; ++by)
                    for (qsizetype bx = tileX; bx < endX; ++bx)
                        turnBlock(in + 4 * bx * dx + 4 * by * dy, dx, dy, out + 4 * by * outStride + 4 * bx, outStride);
            }
        }
        for (int y = 0; y < size.height(); ++y)
            for (int x = y < 4 * blocksHigh ? 4 * blocksWide : 0; x < size.width(); ++x)
                onePixel(x, y);
        return;
    }
    inTiles(size.width(), size.height(), onePixel);
}

QImage ImageUtils::rotateClockwise(const QImage &image, int degrees)
{
    const QuarterTurn turn = quarterTurn(image.size(), degrees);
    if (turn.degrees == 0)
        return image;
    QImage turned = newImage(turn.size, image.format());
    turnPixels(pixels(image) + turn.origin, turn.dx, turn.dy, turn.size, pixels(turned), turn.size.width());
    return turned;
}

QImage ImageUtils::resizeNearest(const QImage &image, int width, int height)
{
    if (image.isNull() || width <= 0 || height <= 0)
        throw std::invalid_argument("cannot resize an empty image or to an empty size");
    if (image.width() == width && image.height() == height)
        return image;
    QImage resized = newImage({width, height}, image.format());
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

int ImageUtils::uprightTurn(const SdkConfig &config)
{
    // iOS hands frames over upright; Android, and a desktop told its camera's turn, give them as the sensor reads
    // them out.
    return config.platform == Platform::Ios ? 0 : config.camera.sensorOrientation;
}

} // namespace ekyc
