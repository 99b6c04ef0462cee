#include "identity_checks/utils/frame_rows.h"

#include "identity_checks/utils/frame_error.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ekyc {

namespace {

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

const std::uint8_t *bytesOf(const FramePlane &plane)
{
    return reinterpret_cast<const std::uint8_t *>(plane.bytes.constData());
}

} // namespace

FrameRows::FrameRows(const CameraFrame &frame) : FrameRows(frame, frame.format) {}

FrameRows::FrameRows(const CameraFrame &frame, FrameFormatGroup format) : m_format(format)
{
    switch (format) {
    case FrameFormatGroup::Yuv420:
        checkYuv420(frame);
        return;
    case FrameFormatGroup::Bgra8888:
        checkBgra8888(frame);
        return;
    case FrameFormatGroup::Unknown:
        break;
    }
    refuse(QStringLiteral("frames of this format are not converted"));
}

void FrameRows::checkYuv420(const CameraFrame &frame)
{
    m_width = frame.width;
    m_height = frame.height;
    if (m_width <= 0 || m_height <= 0)
        refuse(QStringLiteral("a %1 x %2 frame has no pixels").arg(m_width).arg(m_height));
    if (frame.planes.size() < 3)
        refuse(QStringLiteral("a YUV 4:2:0 frame needs 3 planes, this one has %1").arg(frame.planes.size()));
    const FramePlane &uPlane = frame.planes[1];
    if (!uPlane.bytesPerPixel)
        refuse(QStringLiteral("the chroma plane has no pixel stride"));
    m_chromaPixelStride = *uPlane.bytesPerPixel;
    m_chromaRowStride = uPlane.bytesPerRow;
    if (m_chromaPixelStride <= 0 || m_chromaRowStride <= 0)
        refuse(QStringLiteral("chroma strides %1 and %2 are not positive")
                   .arg(m_chromaPixelStride)
                   .arg(m_chromaRowStride));

    // Luma rows may be padded as chroma rows are (many Android devices pad both); both chroma planes use plane 1's
    // strides.
    const FramePlane &yPlane = frame.planes[0];
    m_lumaRowStride = yPlane.bytesPerRow;
    if (m_lumaRowStride < m_width)
        refuse(QStringLiteral("luma rows are %1 bytes apart, a row of the frame needs %2")
                   .arg(m_lumaRowStride)
                   .arg(m_width));
    // The last row ends at its last pixel, without the padding.
    requireBytes(yPlane, qsizetype(m_lumaRowStride) * (m_height - 1) + m_width, 0);
    const qsizetype lastChroma =
        qsizetype(m_chromaPixelStride) * ((m_width - 1) / 2) + qsizetype(m_chromaRowStride) * ((m_height - 1) / 2);
    requireBytes(uPlane, lastChroma + 1, 1);
    requireBytes(frame.planes[2], lastChroma + 1, 2);
    for (int i = 0; i < 3; ++i)
        m_planes[i] = bytesOf(frame.planes[i]);

    // Pixel strides 1 and 2 are read in place; any other is gathered into planar rows.
    if (m_chromaPixelStride > 2)
        m_planarChroma.resize(2 * std::size_t((m_width + 1) / 2));
}

void FrameRows::checkBgra8888(const CameraFrame &frame)
{
    if (frame.planes.isEmpty())
        refuse(QStringLiteral("a BGRA frame needs a plane"));
    const FramePlane &plane = frame.planes[0];
    if (!plane.width || !plane.height)
        refuse(QStringLiteral("the BGRA plane has no width or height"));
    m_width = *plane.width;
    m_height = *plane.height;
    if (m_width <= 0 || m_height <= 0)
        refuse(QStringLiteral("a %1 x %2 frame has no pixels").arg(m_width).arg(m_height));
    // Rows must be tightly packed: padded rows would be read as pixels, a short plane past its end. Counted in
    // pixels, as the bytes of two sides near the int limit overflow even a qsizetype.
    const qsizetype pixelCount = qsizetype(m_width) * m_height;
    if (plane.bytes.size() % 4 != 0 || plane.bytes.size() / 4 != pixelCount)
        refuse(QStringLiteral("the BGRA plane holds %1 bytes, tightly packed rows need 4 for each of %2 pixels")
                   .arg(plane.bytes.size())
                   .arg(pixelCount));
    m_planes[0] = bytesOf(plane);
}

void FrameRows::convert(int first, int count, std::uint32_t *out, yuv_rows::Stores stores)
{
    if (first < 0 || count < 0 || first > m_height - count)
        throw std::out_of_range("rows outside the frame");
    const int end = first + count;
    for (int y = first; y < end;) {
        std::uint32_t *rows = out + qsizetype(y - first) * m_width;
        if (m_format == FrameFormatGroup::Bgra8888) {
            convertBgraRow(y, 0, m_width, rows);
            ++y;
            continue;
        }
        // The two rows of a chroma row go together.
        const int pair = y % 2 == 0 && y + 1 < end ? 2 : 1;
        if (y + pair < end)
            prefetchYuvRows(y + pair);
        convertYuvRows(y, pair, 0, m_width, rows, stores);
        y += pair;
    }
    if (stores == yuv_rows::Stores::Streamed)
        yuv_rows::finishStreamedStores();
}

void FrameRows::prefetchYuvRows(int y) const
{
    // A fresh frame is not in the caches, and the kernel would otherwise wait on the first load of every line of
    // the rows it converts; fetching the next pair's lines while this pair is converted hides most of that wait.
    constexpr int line = 64;
    const std::uint8_t *luma = m_planes[0] + qsizetype(y) * m_lumaRowStride;
    const int rows = y + 1 < m_height ? 2 : 1;
    for (int r = 0; r < rows; ++r)
        for (int x = 0; x < m_width; x += line)
            __builtin_prefetch(luma + qsizetype(r) * m_lumaRowStride + x);
    const qsizetype chromaStart = qsizetype(m_chromaRowStride) * (y / 2);
    const qsizetype chromaBytes = qsizetype(m_chromaPixelStride) * ((m_width - 1) / 2) + 1;
    for (qsizetype x = 0; x < chromaBytes; x += line) {
        __builtin_prefetch(m_planes[1] + chromaStart + x);
        __builtin_prefetch(m_planes[2] + chromaStart + x);
    }
}

void FrameRows::convertColumns(int y, int count, int first, int end, std::uint32_t *out)
{
    if (first >= end)
        return;
    if (y < 0 || count < 1 || count > 2 || (count == 2 && y % 2 != 0) || y > m_height - count || first < 0 ||
        end > m_width)
        throw std::out_of_range("rows or columns outside the frame");
    if (m_format == FrameFormatGroup::Yuv420) {
        convertYuvRows(y, count, first, end, out, yuv_rows::Stores::Cached);
        return;
    }
    for (int r = 0; r < count; ++r)
        convertBgraRow(y + r, first, end, out + qsizetype(r) * m_width);
}

namespace {

// The windows of each group of picks at these offsets of a row of `bytes` bytes (at least a window's): from the
// group's lowest offset up, each window starting at the lowest offset the ones before leave out, moved back where it
// would end past the row, so that no window reads outside it.
template <typename Offset>
void planWindows(std::span<const Offset> offsets, qsizetype bytes, std::vector<yuv_rows::PickWindow> &windows,
                 std::vector<int> &ends)
{
    constexpr std::size_t group = yuv_rows::picksGroup;
    for (std::size_t first = 0; first < offsets.size(); first += group) {
        const std::size_t count = std::min(group, offsets.size() - first);
        const std::span<const Offset> picks = offsets.subspan(first, count);
        // A sample's columns run one way or the other, so a group is in order either way round but for turns that
        // never come; those are sorted.
        Offset sorted[group];
        if (picks.front() <= picks.back())
            std::copy(picks.begin(), picks.end(), sorted);
        else
            std::copy(picks.rbegin(), picks.rend(), sorted);
        if (!std::is_sorted(sorted, sorted + count))
            std::sort(sorted, sorted + count);
        const std::size_t firstWindow = windows.size();
        for (std::size_t i = 0; i < count;) {
            yuv_rows::PickWindow &window = windows.emplace_back();
            std::fill(std::begin(window.lanes), std::end(window.lanes), std::uint8_t(0x80));
            window.start = std::int32_t(std::min<qsizetype>(sorted[i], bytes - qsizetype(group)));
            while (i < count && sorted[i] < window.start + qsizetype(group))
                ++i;
        }
        for (std::size_t k = 0; k < count; ++k) {
            std::size_t w = firstWindow;
            while (picks[k] >= windows[w].start + qsizetype(group))
                ++w;
            windows[w].lanes[k] = std::uint8_t(picks[k] - windows[w].start);
        }
        ends.push_back(int(windows.size()));
    }
}

} // namespace

FrameRows::PickedColumns FrameRows::pickColumns(std::span<const int> columns) const
{
    PickedColumns picked;
    picked.luma.assign(columns.begin(), columns.end());
    picked.chroma.reserve(columns.size());
    for (const int x : columns) {
        if (x < 0 || x >= m_width)
            throw std::out_of_range("a column outside the frame");
        // BGRA frames have no chroma; a YUV pick reads its own sample at any pixel stride.
        picked.chroma.push_back(qsizetype(x / 2) * m_chromaPixelStride);
    }
    constexpr int window = yuv_rows::picksGroup;
    // The chroma rows' bytes from a row's first sample to its last, the last included.
    const qsizetype chromaBytes = qsizetype((m_width - 1) / 2) * m_chromaPixelStride + 1;
    if (m_format == FrameFormatGroup::Yuv420 && yuv_rows::windowedPicks() && m_width >= window &&
        chromaBytes >= window) {
        planWindows(std::span<const int>(picked.luma), m_width, picked.lumaWindows, picked.lumaEnds);
        planWindows(std::span<const qsizetype>(picked.chroma), chromaBytes, picked.chromaWindows, picked.chromaEnds);
    }
    return picked;
}

std::size_t FrameRows::roomForPicks(std::size_t count)
{
    constexpr std::size_t group = yuv_rows::picksGroup;
    return (count + group - 1) / group * group;
}

void FrameRows::convertPicks(int y, const PickedColumns &columns, std::span<std::uint32_t> out)
{
    const std::size_t count = columns.luma.size();
    const std::size_t room = roomForPicks(count);
    if (y < 0 || y >= m_height || out.size() < room)
        throw std::out_of_range("a row outside the frame, or no room for its picks");
    const int *__restrict x = columns.luma.data();
    if (m_format == FrameFormatGroup::Bgra8888) {
        const std::uint8_t *in = m_planes[0] + qsizetype(y) * m_width * 4;
        for (std::size_t j = 0; j < count; ++j) {
            const std::uint8_t *bgra = in + 4 * qsizetype(x[j]);
            out[j] =
                std::uint32_t(bgra[3]) << 24 | std::uint32_t(bgra[0]) << 16 | std::uint32_t(bgra[1]) << 8 | bgra[2];
        }
        return;
    }
    const qsizetype chromaAt = qsizetype(m_chromaRowStride) * (y / 2);
    if (!columns.lumaEnds.empty()) {
        yuv_rows::windowedPicks()({m_planes[0] + qsizetype(y) * m_lumaRowStride, m_planes[1] + chromaAt,
                                   m_planes[2] + chromaAt, columns.lumaWindows.data(), columns.lumaEnds.data(),
                                   columns.chromaWindows.data(), columns.chromaEnds.data(), out.data(), int(count)});
        return;
    }
    // Each pick's values are gathered side by side, then converted in vector lanes.
    m_picked.resize(3 * room);
    std::uint8_t *__restrict luma = m_picked.data();
    std::uint8_t *__restrict u = luma + room;
    std::uint8_t *__restrict v = u + room;
    const std::uint8_t *__restrict lumaRow = m_planes[0] + qsizetype(y) * m_lumaRowStride;
    const std::uint8_t *__restrict uRow = m_planes[1] + chromaAt;
    const std::uint8_t *__restrict vRow = m_planes[2] + chromaAt;
    const qsizetype *__restrict sample = columns.chroma.data();
    // Eight picks of each plane go out in one store: one store a byte would be three stores a pick.
    const auto eight = [](const std::uint8_t *__restrict row, const auto *__restrict at) {
        std::uint64_t bytes = 0;
        for (int k = 0; k < 8; ++k)
            bytes |= std::uint64_t(row[at[k]]) << (8 * k);
        return bytes;
    };
    std::size_t j = 0;
    for (; j + 8 <= count; j += 8) {
        const std::uint64_t lumaBytes = eight(lumaRow, x + j), uBytes = eight(uRow, sample + j),
                            vBytes = eight(vRow, sample + j);
        std::memcpy(luma + j, &lumaBytes, 8);
        std::memcpy(u + j, &uBytes, 8);
        std::memcpy(v + j, &vBytes, 8);
    }
    for (; j < count; ++j) {
        luma[j] = lumaRow[x[j]];
        u[j] = uRow[sample[j]];
        v[j] = vRow[sample[j]];
    }
    yuv_rows::convertPicks({luma, u, v, out.data(), int(count)});
}

void FrameRows::prefetchRow(int y, int first, int end) const
{
    constexpr int line = 64;
    if (m_format == FrameFormatGroup::Bgra8888) {
        const std::uint8_t *row = m_planes[0] + qsizetype(y) * m_width * 4;
        for (qsizetype x = qsizetype(first) * 4; x < qsizetype(end) * 4; x += line)
            __builtin_prefetch(row + x);
        return;
    }
    const std::uint8_t *luma = m_planes[0] + qsizetype(y) * m_lumaRowStride;
    for (int x = first; x < end; x += line)
        __builtin_prefetch(luma + x);
    const qsizetype chromaStart = qsizetype(m_chromaRowStride) * (y / 2);
    const qsizetype from = qsizetype(first / 2) * m_chromaPixelStride;
    const qsizetype to = qsizetype((end - 1) / 2) * m_chromaPixelStride + 1;
    for (qsizetype x = from; x < to; x += line) {
        __builtin_prefetch(m_planes[1] + chromaStart + x);
        __builtin_prefetch(m_planes[2] + chromaStart + x);
    }
}

void FrameRows::convertYuvRows(int y, int count, int first, int end, std::uint32_t *out, yuv_rows::Stores stores)
{
    using namespace yuv_rows;
    const int samples = (m_width + 1) / 2;
    const int whole = m_width / blockPixels;
    const int firstBlock = first / blockPixels;
    const int endBlock = (end + blockPixels - 1) / blockPixels; // the partial last block included
    const int firstSample = firstBlock * blockSamples;
    const int endSample = std::min(endBlock * blockSamples, samples);

    const qsizetype start = qsizetype(m_chromaRowStride) * (y / 2);
    ChromaRow chroma{m_planes[1] + start, m_planes[2] + start, m_chromaPixelStride};
    if (chroma.step > 2) {
        // Rarer pixel strides are gathered into planar rows first, at their places.
        for (int s = firstSample; s < endSample; ++s) {
            m_planarChroma[std::size_t(s)] = chroma.u[qsizetype(s) * chroma.step];
            m_planarChroma[std::size_t(samples + s)] = chroma.v[qsizetype(s) * chroma.step];
        }
        chroma = {m_planarChroma.data(), m_planarChroma.data() + samples, 1};
    }
    const std::uint8_t *luma = m_planes[0] + qsizetype(y) * m_lumaRowStride;
    const int wholeEnd = std::min(endBlock, whole);
    if (firstBlock < wholeEnd) {
        const int at = firstBlock * blockPixels;
        const bool aligned = reinterpret_cast<std::uintptr_t>(out + at) % 16 == 0 && m_width % 4 == 0;
        const qsizetype from = qsizetype(firstSample) * chroma.step;
        convertBlocks({chroma.u + from, chroma.v + from, chroma.step}, wholeEnd - firstBlock,
                      {{luma + at, luma + m_lumaRowStride + at}, {out + at, out + m_width + at}, count},
                      aligned ? stores : Stores::Cached);
    }

    // A last partial block goes through zero-padded copies, so no block reads or writes past a row.
    const int rest = m_width - whole * blockPixels;
    if (rest == 0 || endBlock <= whole)
        return;
    std::uint8_t tailSamples[2][blockSamples] = {};
    std::uint8_t tailLuma[2][blockPixels] = {};
    std::uint32_t tailOut[2][blockPixels];
    const int tailSample = whole * blockSamples;
    for (int s = tailSample; s < samples; ++s) {
        tailSamples[0][s - tailSample] = chroma.u[qsizetype(s) * chroma.step];
        tailSamples[1][s - tailSample] = chroma.v[qsizetype(s) * chroma.step];
    }
    for (int r = 0; r < count; ++r)
        std::memcpy(tailLuma[r], luma + qsizetype(r) * m_lumaRowStride + whole * blockPixels, std::size_t(rest));
    convertBlocks({tailSamples[0], tailSamples[1], 1}, 1,
                  {{tailLuma[0], tailLuma[1]}, {tailOut[0], tailOut[1]}, count});
    for (int r = 0; r < count; ++r)
        std::memcpy(out + qsizetype(r) * m_width + whole * blockPixels, tailOut[r],
                    std::size_t(rest) * sizeof(std::uint32_t));
}

void FrameRows::convertBgraRow(int y, int first, int end, std::uint32_t *out) const
{
    const std::uint8_t *in = m_planes[0] + qsizetype(y) * m_width * 4;
    for (int x = first; x < end; ++x) {
        const std::uint8_t *bgra = in + 4 * x;
        out[x] = std::uint32_t(bgra[3]) << 24 | std::uint32_t(bgra[0]) << 16 | std::uint32_t(bgra[1]) << 8 | bgra[2];
    }
}

} // namespace ekyc
