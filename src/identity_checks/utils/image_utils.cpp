#include "identity_checks/utils/image_utils.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__x86_64__) && defined(__GNUC__)
#define EKYC_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define EKYC_VECTOR_CLONES
#endif

// The frame conversion runs on the compiler's portable vector types, so one source builds to SSE2, AVX2 and
// AVX-512 (x86-64-v4, whose byte and word permutes turn the lane shuffles into single instructions and which has
// twice the registers) on x86-64, and to NEON on arm64. Every helper is inlined: no vector crosses a call, so the ABI
// note GCC gives for 32-byte vectors in a baseline build does not apply (GCC gives it at the end of the file, hence no
// pop).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

template <typename T, int N> using Lanes [[gnu::vector_size(sizeof(T) * N)]] = T;
using Bytes16 = Lanes<std::uint8_t, 16>;
using Bytes32 = Lanes<std::uint8_t, 32>;
using Shorts = Lanes<std::int16_t, 16>;
using Words = Lanes<std::uint16_t, 16>;
using Ints = Lanes<std::int32_t, 8>;
using Dwords = Lanes<std::uint32_t, 8>;

// Vectors go in and out of the helpers by reference only: Clang refuses 32-byte vectors passed by value in a
// baseline x86-64 build even to inlined functions.
template <typename V> [[gnu::always_inline]] inline void load(V &to, const void *from)
{
    std::memcpy(&to, from, sizeof to);
}

template <typename V> [[gnu::always_inline]] inline void store(void *to, const V &from)
{
    std::memcpy(to, &from, sizeof from);
}

// A block is 32 pixels of a row and the 16 chroma samples they share. Within a register of 16 pixels the pixels
// are in the lane order 0-3, 8-11 | 4-7, 12-15: interleaving red-green with blue-alpha words inside each 128-bit
// half, the one cheap interleave, then gives pixels 0-7 and 8-15 in order.
constexpr int blockPixels = 32;
constexpr int blockSamples = blockPixels / 2;

// The three offsets of a block, spread to its pixels in lane order (two registers of 16 each).
struct ChromaBlock {
    std::int16_t red[blockPixels];
    std::int16_t green[blockPixels];
    std::int16_t blue[blockPixels];
};

// 16 chroma samples widened to 16 bits in the order 0, 1, 4, 5, 8, 9, 12, 13 | 2, 3, 6, 7, 10, 11, 14, 15, which
// the in-half duplications below turn into the lane order of both pixel registers.
[[gnu::always_inline]] inline void loadChroma(Shorts &to, const std::uint8_t *samples)
{
    Bytes16 c;
    load(c, samples);
    const Bytes16 zero = {};
    to = __builtin_bit_cast(Shorts,
                            __builtin_shufflevector(c, zero, 0, 16, 1, 16, 4, 16, 5, 16, 8, 16, 9, 16, 12, 16, 13, 16,
                                                    2, 16, 3, 16, 6, 16, 7, 16, 10, 16, 11, 16, 14, 16, 15, 16));
}

template <int Half> [[gnu::always_inline]] inline void storeDuplicated(std::int16_t *to, const Shorts &c)
{
    constexpr int h = 4 * Half;
    store(to, __builtin_shufflevector(c, c, h, h, h + 1, h + 1, h + 2, h + 2, h + 3, h + 3, h + 8, h + 8, h + 9, h + 9,
                                      h + 10, h + 10, h + 11, h + 11));
}

template <int Half> [[gnu::always_inline]] inline void widen(Ints &to, const Shorts &c)
{
    constexpr int h = 4 * Half;
    const Shorts zero = {};
    to = __builtin_bit_cast(Ints, __builtin_shufflevector(c, zero, h, 16, h + 1, 16, h + 2, 16, h + 3, 16, h + 8, 16,
                                                          h + 9, 16, h + 10, 16, h + 11, 16));
}

// Green needs 17 fractional bits, so it is summed in 32 bits; halving the sum instead of the full shift leaves the
// offset in each lane's upper 16 bits, which the duplication picks.
template <int Half> [[gnu::always_inline]] inline void storeGreen(std::int16_t *to, const Shorts &u, const Shorts &v)
{
    Ints wideU, wideV;
    widen<Half>(wideU, u);
    widen<Half>(wideV, v);
    const Ints sum = ((44 + 91) * 131072 + 65536 - wideU * 46549 - wideV * 93604) >> 1;
    const Shorts upper = __builtin_bit_cast(Shorts, sum);
    store(to, __builtin_shufflevector(upper, upper, 1, 1, 3, 3, 5, 5, 7, 7, 9, 9, 11, 11, 13, 13, 15, 15));
}

// Red and blue in 16 bits: v * 1436 / 1024 = v + v * 103 / 256 and u * 1814 / 1024 = 2u - u * 117 / 512, so every
// product fits and the floors are those of the formula.
EKYC_VECTOR_CLONES
void chromaBlocks(const std::uint8_t *__restrict us, const std::uint8_t *__restrict vs, ChromaBlock *__restrict out,
                  int blocks)
{
    for (int b = 0; b < blocks; ++b) {
        Shorts u, v;
        loadChroma(u, us + b * blockSamples);
        loadChroma(v, vs + b * blockSamples);
        const Shorts red = v + ((v * 103 + 128) >> 8) - 179;
        const Shorts blue = u + u - 227 + ((256 - u * 117) >> 9);
        ChromaBlock &block = out[b];
        storeDuplicated<0>(block.red, red);
        storeDuplicated<1>(block.red + 16, red);
        storeGreen<0>(block.green, u, v);
        storeGreen<1>(block.green + 16, u, v);
        storeDuplicated<0>(block.blue, blue);
        storeDuplicated<1>(block.blue + 16, blue);
    }
}

[[gnu::always_inline]] inline void channel(Words &to, const Shorts &luma, const std::int16_t *offsets)
{
    const Shorts zero = {};
    const Shorts top = zero + 255;
    Shorts sum;
    load(sum, offsets);
    sum += luma;
    sum = sum < zero ? zero : sum;
    to = __builtin_bit_cast(Words, sum > top ? top : sum);
}

// A streamed store goes to memory without first reading the line into the caches, which pays off only when the
// image would not stay in them anyway; x86-64 has it for 16-byte aligned stores, elsewhere it is a plain store.
template <bool Streamed, typename V> [[gnu::always_inline]] inline void storePixels(std::uint32_t *to, const V &from)
{
#if defined(__SSE2__)
    if constexpr (Streamed) {
        for (std::size_t offset = 0; offset < sizeof from; offset += sizeof(__m128i)) {
            __m128i part;
            std::memcpy(&part, reinterpret_cast<const char *>(&from) + offset, sizeof part);
            _mm_stream_si128(reinterpret_cast<__m128i *>(reinterpret_cast<char *>(to) + offset), part);
        }
        return;
    }
#endif
    store(to, from);
}

// 16 pixels from luma in lane order and the block's offsets from the given pixel on.
template <bool Streamed>
[[gnu::always_inline]] inline void pixels(const Shorts &luma, const ChromaBlock &chroma, int first, std::uint32_t *out)
{
    Words red, green, blue;
    channel(red, luma, chroma.red + first);
    channel(green, luma, chroma.green + first);
    channel(blue, luma, chroma.blue + first);
    const Words redGreen = red | green << 8;
    const Words blueAlpha = blue | 0xFF00;
    storePixels<Streamed>(
        out, __builtin_shufflevector(redGreen, blueAlpha, 0, 16, 1, 17, 2, 18, 3, 19, 8, 24, 9, 25, 10, 26, 11, 27));
    storePixels<Streamed>(out + 8, __builtin_shufflevector(redGreen, blueAlpha, 4, 20, 5, 21, 6, 22, 7, 23, 12, 28, 13,
                                                           29, 14, 30, 15, 31));
}

template <bool Streamed>
[[gnu::always_inline]] inline void lumaBlocksStored(const std::uint8_t *__restrict luma,
                                                    const ChromaBlock *__restrict chroma, std::uint32_t *__restrict out,
                                                    int blocks)
{
    const Bytes32 zero = {};
    for (int b = 0; b < blocks; ++b) {
        // Double words 0, 2, 4, 6 | 1, 3, 5, 7, widened within each half, are both registers in lane order.
        Dwords quads;
        load(quads, luma + b * blockPixels);
        const Bytes32 y = __builtin_bit_cast(Bytes32, __builtin_shufflevector(quads, quads, 0, 2, 4, 6, 1, 3, 5, 7));
        const Shorts low = __builtin_bit_cast(
            Shorts, __builtin_shufflevector(y, zero, 0, 32, 1, 32, 2, 32, 3, 32, 4, 32, 5, 32, 6, 32, 7, 32, 16, 32, 17,
                                            32, 18, 32, 19, 32, 20, 32, 21, 32, 22, 32, 23, 32));
        const Shorts high = __builtin_bit_cast(
            Shorts, __builtin_shufflevector(y, zero, 8, 32, 9, 32, 10, 32, 11, 32, 12, 32, 13, 32, 14, 32, 15, 32, 24,
                                            32, 25, 32, 26, 32, 27, 32, 28, 32, 29, 32, 30, 32, 31, 32));
        pixels<Streamed>(low, chroma[b], 0, out + b * blockPixels);
        pixels<Streamed>(high, chroma[b], 16, out + b * blockPixels + 16);
    }
}

// Streamed stores need a 16-byte aligned row.
EKYC_VECTOR_CLONES
void lumaBlocks(const std::uint8_t *__restrict luma, const ChromaBlock *__restrict chroma,
                std::uint32_t *__restrict out, int blocks, bool streamed)
{
    if (streamed)
        lumaBlocksStored<true>(luma, chroma, out, blocks);
    else
        lumaBlocksStored<false>(luma, chroma, out, blocks);
}

// The offsets of one chroma row. Planar samples are read in place; interleaved ones, and the samples of a last
// partial block, are gathered into zero-padded copies first, so no block reads past the plane.
class ChromaRow {
public:
    explicit ChromaRow(int width)
        : m_blocks((width + blockPixels - 1) / blockPixels), m_samples((width + 1) / 2),
          m_u(static_cast<std::size_t>(m_blocks) * blockSamples), m_v(m_u.size()),
          m_offsets(static_cast<std::size_t>(m_blocks))
    {
    }

    void load(const std::uint8_t *u, const std::uint8_t *v, int pixelStride)
    {
        const int inPlace = pixelStride == 1 ? m_samples / blockSamples : 0;
        chromaBlocks(u, v, m_offsets.data(), inPlace);
        const int first = inPlace * blockSamples;
        for (int c = first; c < m_samples; ++c) {
            m_u[static_cast<std::size_t>(c - first)] = u[qsizetype(c) * pixelStride];
            m_v[static_cast<std::size_t>(c - first)] = v[qsizetype(c) * pixelStride];
        }
        chromaBlocks(m_u.data(), m_v.data(), m_offsets.data() + inPlace, m_blocks - inPlace);
    }

    // One row of pixels; a last partial block goes through padded copies.
    void convert(const std::uint8_t *luma, std::uint32_t *out, int width, bool streamed) const
    {
        const int whole = width / blockPixels;
        lumaBlocks(luma, m_offsets.data(), out, whole, streamed && reinterpret_cast<std::uintptr_t>(out) % 16 == 0);
        const int rest = width - whole * blockPixels;
        if (rest == 0)
            return;
        std::uint8_t lumaTail[blockPixels] = {};
        std::uint32_t outTail[blockPixels];
        std::memcpy(lumaTail, luma + whole * blockPixels, static_cast<std::size_t>(rest));
        lumaBlocks(lumaTail, m_offsets.data() + whole, outTail, 1, false);
        std::memcpy(out + whole * blockPixels, outTail, static_cast<std::size_t>(rest) * sizeof *outTail);
    }

private:
    int m_blocks;
    int m_samples;
    std::vector<std::uint8_t> m_u;
    std::vector<std::uint8_t> m_v;
    std::vector<ChromaBlock> m_offsets;
};

// From about a full-HD image on, the output no longer stays in the caches until it is read, so caching its lines
// only costs the reads that fill them; smaller images are read back (cropped, sampled) while still cached.
constexpr qsizetype streamedImageBytes = qsizetype(6) << 20;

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
    const auto channel = [y](int offset) { return std::uint32_t(std::clamp(y + offset, 0, 255)); };
    return opaque | channel(o.blue) << 16 | channel(o.green) << 8 | channel(o.red);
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
    ChromaRow chroma(width);
    const bool streamed = image.sizeInBytes() >= streamedImageBytes;
    for (int y = 0; y < height; ++y) {
        if (y % 2 == 0) {
            const qsizetype chromaRowStart = qsizetype(uvRowStride) * (y / 2);
            chroma.load(us + chromaRowStart, vs + chromaRowStart, uvPixelStride);
        }
        chroma.convert(luma + qsizetype(y) * width, out + qsizetype(y) * width, width, streamed);
    }
#if defined(__SSE2__)
    if (streamed)
        _mm_sfence(); // streamed stores are weakly ordered: make them visible before the image is handed on
#endif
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

// The region of the turned image. Sideways turns go in 4 x 4 blocks where the region has whole blocks, and
// pixel by pixel along its right and bottom edges.
QImage turnedRegion(const QImage &image, const QuarterTurn &turn, QRect region)
{
    QImage turned(region.size(), image.format());
    const std::uint32_t *in = pixels(image) + turn.origin + region.x() * turn.dx + region.y() * turn.dy;
    std::uint32_t *out = pixels(turned);
    const qsizetype width = region.width();
    const qsizetype dx = turn.dx;
    const qsizetype dy = turn.dy;
    const auto onePixel = [=](qsizetype x, qsizetype y) { out[y * width + x] = in[x * dx + y * dy]; };
    if (turn.degrees != 90 && turn.degrees != 270) {
        inTiles(region.width(), region.height(), onePixel);
        return turned;
    }
    const int blocksWide = region.width() / 4;
    const int blocksHigh = region.height() / 4;
    inTiles(blocksWide, blocksHigh, [=](qsizetype bx, qsizetype by) {
        turnBlock(in + 4 * bx * dx + 4 * by * dy, dx, dy, out + 4 * by * width + 4 * bx, width);
    });
    for (int y = 0; y < region.height(); ++y)
        for (int x = y < 4 * blocksHigh ? 4 * blocksWide : 0; x < region.width(); ++x)
            onePixel(x, y);
    return turned;
}

} // namespace

QImage ImageUtils::rotateClockwise(const QImage &image, int degrees)
{
    const QuarterTurn turn = quarterTurn(image.size(), degrees);
    if (turn.degrees == 0)
        return image;
    return turnedRegion(image, turn, QRect(QPoint(0, 0), turn.size));
}

QImage ImageUtils::cropTurned(const QImage &image, int degrees, const SdkConfig &config)
{
    const QuarterTurn turn = quarterTurn(image.size(), degrees);
    const QRect cut = guideFrameRect(turn.size, config.screenSize, config.maskView);
    // An empty cut keeps what QImage::copy makes of it (the whole image for a null rectangle).
    if (turn.degrees == 0 || cut.isEmpty())
        return rotateClockwise(image, degrees).copy(cut);
    return turnedRegion(image, turn, cut);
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

int ImageUtils::uprightTurn(const SdkConfig &config)
{
    return config.platform == Platform::Android ? config.camera.sensorOrientation : 0;
}

QImage ImageUtils::convertOrRefuse(const CameraFrame &frame)
{
    std::optional<QImage> image = convertCameraImage(frame);
    if (!image)
        throw FrameError("frames of this format are not converted");
    return *image;
}

QImage ImageUtils::prepareFrame(const CameraFrame &frame, const SdkConfig &config)
{
    return rotateClockwise(convertOrRefuse(frame), uprightTurn(config));
}
