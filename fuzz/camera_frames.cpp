// Camera frames as the devices deliver them: I420 (three planes), NV12 and NV21 (luma and one
// buffer of interleaved chroma that two plane views share, one byte apart, as Android hands it
// out), BGRA; rows padded by any amount, odd sizes, each plane in a buffer of exactly the bytes
// its geometry needs, so that a read past its end is caught. A frame of sound geometry must
// convert, pixel for pixel, to the colour formula; the same frame one byte short must be refused
// with FrameError. The last layout is a frame of arbitrary planes and strides, which must convert
// or be refused, and nothing else. Converted images are also cut into column bands and turned, as
// the checks read them, and held to the full conversion.

#include "identity_checks/utils/frame_rows.h"
#include "identity_checks/utils/image_utils.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace ekyc;

namespace {

enum class Layout { I420, Nv12, Nv21, Bgra, Arbitrary };

void fail(const char *what, int x, int y)
{
    std::fprintf(stderr, "%s at (%d, %d)\n", what, x, y);
    std::abort();
}

// The buffers a frame's planes view; the frame does not own them.
struct Buffers {
    std::vector<std::vector<char>> list;

    QByteArray view(std::size_t buffer, std::size_t offset, std::size_t size) const
    {
        return QByteArray::fromRawData(list[buffer].data() + offset, qsizetype(size));
    }
};

// Fills a buffer with the input's bytes, over and over, so that a short input still paints a large frame.
std::vector<char> painted(FuzzedDataProvider &input, std::size_t size, const std::vector<std::uint8_t> &paint)
{
    std::vector<char> bytes(size);
    const std::uint8_t start = input.ConsumeIntegral<std::uint8_t>();
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char(paint.empty() ? std::uint8_t(start + i) : paint[(start + i) % paint.size()]);
    return bytes;
}

std::uint32_t pixelAt(const QImage &image, int x, int y)
{
    return reinterpret_cast<const std::uint32_t *>(image.constScanLine(y))[x];
}

std::uint8_t byteAt(const QByteArray &bytes, qsizetype at)
{
    return std::uint8_t(bytes[at]);
}

// The pixel the formula gives for (x, y) of a sound frame.
std::uint32_t expectedPixel(const CameraFrame &frame, int x, int y)
{
    if (frame.format == FrameFormatGroup::Bgra8888) {
        const QByteArray &bgra = frame.planes[0].bytes;
        const qsizetype at = (qsizetype(y) * frame.planes[0].width.value() + x) * 4;
        return std::uint32_t(byteAt(bgra, at + 3)) << 24 | std::uint32_t(byteAt(bgra, at)) << 16 |
               std::uint32_t(byteAt(bgra, at + 1)) << 8 | byteAt(bgra, at + 2);
    }
    const FramePlane &chroma = frame.planes[1];
    const qsizetype sample = qsizetype(y / 2) * chroma.bytesPerRow + qsizetype(x / 2) * chroma.bytesPerPixel.value();
    return ImageUtils::yuv2rgb(byteAt(frame.planes[0].bytes, qsizetype(y) * frame.planes[0].bytesPerRow + x),
                               byteAt(chroma.bytes, sample), byteAt(frame.planes[2].bytes, sample));
}

// A frame of the layout, sound or with one plane a byte short.
CameraFrame soundFrame(Layout layout, FuzzedDataProvider &input, Buffers &buffers, bool &shortened)
{
    // Mostly small frames, so that a run tries many; now and then one about the size from which the conversion
    // streams its stores (6 MiB of pixels), on either side of it.
    const bool large = input.ConsumeIntegral<std::uint8_t>() == 255;
    const int width = large ? input.ConsumeIntegralInRange(1180, 1940) : input.ConsumeIntegralInRange(1, 100);
    const int height = large ? input.ConsumeIntegralInRange(1080, 1340) : input.ConsumeIntegralInRange(1, 100);
    const int lumaPadding = input.ConsumeIntegralInRange(0, 70);
    const int chromaPadding = input.ConsumeIntegralInRange(0, 70);
    const int shortPlane = input.ConsumeIntegralInRange(-1, layout == Layout::Bgra ? 0 : 2);
    shortened = shortPlane >= 0;
    const std::vector<std::uint8_t> paint = input.ConsumeRemainingBytes<std::uint8_t>();
    FuzzedDataProvider painter(paint.data(), paint.size());
    const auto shorter = [&](int plane, std::size_t size) { return plane == shortPlane ? size - 1 : size; };

    CameraFrame frame;
    frame.width = width;
    frame.height = height;
    if (layout == Layout::Bgra) {
        frame.format = FrameFormatGroup::Bgra8888;
        const std::size_t size = std::size_t(width) * std::size_t(height) * 4;
        buffers.list.push_back(painted(painter, shorter(0, size), paint));
        frame.planes.append(FramePlane{buffers.view(0, 0, buffers.list[0].size()), width * 4, 4, width, height});
        return frame;
    }
    frame.format = FrameFormatGroup::Yuv420;
    const int lumaStride = width + lumaPadding;
    const std::size_t lumaSize = std::size_t(lumaStride) * std::size_t(height - 1) + std::size_t(width);
    buffers.list.push_back(painted(painter, shorter(0, lumaSize), paint));
    frame.planes.append(FramePlane{buffers.view(0, 0, buffers.list[0].size()), lumaStride, 1, {}, {}});

    const int samples = (width + 1) / 2;
    const int chromaRows = (height + 1) / 2;
    if (layout == Layout::I420) {
        const int stride = samples + chromaPadding;
        const std::size_t size = std::size_t(stride) * std::size_t(chromaRows - 1) + std::size_t(samples);
        for (int plane = 1; plane <= 2; ++plane) {
            buffers.list.push_back(painted(painter, shorter(plane, size), paint));
            const std::size_t got = buffers.list.back().size();
            frame.planes.append(FramePlane{buffers.view(std::size_t(plane), 0, got), stride, 1, {}, {}});
        }
        return frame;
    }
    // Interleaved: NV12 puts u first, NV21 v; each view ends at its own last sample.
    const int stride = 2 * samples + chromaPadding;
    const std::size_t size = std::size_t(stride) * std::size_t(chromaRows - 1) + 2 * std::size_t(samples);
    const std::size_t uOffset = layout == Layout::Nv12 ? 0 : 1;
    const std::size_t vOffset = 1 - uOffset;
    const std::size_t uSize = shorter(1, size - 1);
    const std::size_t vSize = shorter(2, size - 1);
    // One byte short of a view is one byte less in the shared buffer only for the view that ends last.
    const bool uEndsLast = layout == Layout::Nv21;
    const bool shortLast = (shortPlane == 1 && uEndsLast) || (shortPlane == 2 && !uEndsLast);
    buffers.list.push_back(painted(painter, shortLast ? size - 1 : size, paint));
    frame.planes.append(FramePlane{buffers.view(1, uOffset, uSize), stride, 2, {}, {}});
    frame.planes.append(FramePlane{buffers.view(1, vOffset, vSize), stride, 2, {}, {}});
    return frame;
}

CameraFrame arbitraryFrame(FuzzedDataProvider &input, Buffers &buffers)
{
    CameraFrame frame;
    frame.format =
        input.PickValueInArray({FrameFormatGroup::Yuv420, FrameFormatGroup::Bgra8888, FrameFormatGroup::Unknown});
    frame.width = input.ConsumeIntegral<int>();
    frame.height = input.ConsumeIntegral<int>();
    const int planes = input.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < planes; ++i) {
        FramePlane plane;
        plane.bytesPerRow = input.ConsumeIntegral<int>();
        if (input.ConsumeBool())
            plane.bytesPerPixel = input.ConsumeIntegral<int>();
        if (input.ConsumeBool())
            plane.width = input.ConsumeIntegral<int>();
        if (input.ConsumeBool())
            plane.height = input.ConsumeIntegral<int>();
        const std::string bytes = input.ConsumeRandomLengthString(4096);
        buffers.list.emplace_back(bytes.begin(), bytes.end());
        plane.bytes = buffers.view(buffers.list.size() - 1, 0, bytes.size());
        frame.planes.append(plane);
    }
    return frame;
}

// Frames from this many pixels on are held to the formula on a sample of their chroma row pairs, the last one
// among them, so that a run still tries many of them.
constexpr qsizetype sampledFromPixels = qsizetype(1) << 20;

bool isLarge(const QImage &image)
{
    return qsizetype(image.width()) * image.height() >= sampledFromPixels;
}

void checkRow(const CameraFrame &frame, const QImage &image, int y)
{
    for (int x = 0; x < image.width(); ++x)
        if (pixelAt(image, x, y) != expectedPixel(frame, x, y))
            fail("the pixel is not the formula's", x, y);
}

void checkConverted(const CameraFrame &frame, const QImage &image)
{
    if (image.size() != QSize(frame.width, frame.height) && frame.format == FrameFormatGroup::Yuv420)
        fail("the image's size is not the frame's", image.width(), image.height());
    const int height = image.height();
    const int pairStep = isLarge(image) ? 2 * (height / 64) + 2 : 2;
    for (int y = 0; y < height; y += pairStep) {
        checkRow(frame, image, y);
        if (y + 1 < height)
            checkRow(frame, image, y + 1);
    }
    for (int y = std::max(0, height - 2); pairStep > 2 && y < height; ++y)
        checkRow(frame, image, y);
}

// A band of columns of one or two rows, as the checks convert only the part they look at.
void checkColumns(const CameraFrame &frame, const QImage &image, FuzzedDataProvider &input)
{
    FrameRows rows(frame);
    const int width = image.width();
    const int count = image.height() > 1 && input.ConsumeBool() ? 2 : 1;
    int y = input.ConsumeIntegralInRange(0, image.height() - count);
    if (count == 2)
        y -= y % 2;
    const int first = input.ConsumeIntegralInRange(0, width - 1);
    const int end = input.ConsumeIntegralInRange(first, width);
    std::vector<std::uint32_t> band(std::size_t(width) * std::size_t(count));
    rows.convertColumns(y, count, first, end, band.data());
    for (int r = 0; r < count; ++r)
        for (int x = first; x < end; ++x)
            if (band[std::size_t(r) * std::size_t(width) + std::size_t(x)] != pixelAt(image, x, y + r))
                fail("the band differs from the whole conversion", x, y + r);
}

void checkTurned(const QImage &image, FuzzedDataProvider &input)
{
    const int degrees = 90 * input.ConsumeIntegralInRange(-4, 4);
    const QImage turned = ImageUtils::rotateClockwise(image, degrees);
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < turned.height(); ++y)
        for (int x = 0; x < turned.width(); ++x) {
            std::uint32_t source = 0;
            switch (((degrees % 360) + 360) % 360) {
            case 90:
                source = pixelAt(image, y, h - 1 - x);
                break;
            case 180:
                source = pixelAt(image, w - 1 - x, h - 1 - y);
                break;
            case 270:
                source = pixelAt(image, w - 1 - y, x);
                break;
            default:
                source = pixelAt(image, x, y);
                break;
            }
            if (pixelAt(turned, x, y) != source)
                fail("the turned pixel is not where the turn puts it", x, y);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto layout = Layout(input.ConsumeIntegralInRange(0, 4));
    // The checks' own choices come first, so that the frame's paint keeps what is left.
    const std::vector<std::uint8_t> choices = input.ConsumeBytes<std::uint8_t>(16);
    FuzzedDataProvider choosing(choices.data(), choices.size());
    Buffers buffers;
    bool shortened = false;
    const CameraFrame frame =
        layout == Layout::Arbitrary ? arbitraryFrame(input, buffers) : soundFrame(layout, input, buffers, shortened);

    std::optional<QImage> image;
    try {
        image = ImageUtils::convertCameraImage(frame);
    } catch (const FrameError &) {
        if (layout != Layout::Arbitrary && !shortened)
            fail("a sound frame was refused", frame.width, frame.height);
        return 0;
    }
    if (layout == Layout::Arbitrary) {
        if (image && image->isNull())
            fail("an accepted frame gave no image", frame.width, frame.height);
        return 0;
    }
    if (shortened)
        fail("a frame with a short plane was converted", frame.width, frame.height);
    if (!image)
        fail("a frame of a converted format gave nothing", frame.width, frame.height);
    checkConverted(frame, *image);
    checkColumns(frame, *image, choosing);
    // Turns do not depend on the frame's layout; small images reach all of their paths.
    if (!isLarge(*image))
        checkTurned(*image, choosing);
    return 0;
}
