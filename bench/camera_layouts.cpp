#include "camera_layouts.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <algorithm>
#include <memory>
#include <tuple>

namespace ekyc {

namespace bench_frames {

namespace {

QByteArray view(const std::uint8_t *data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Smooth gradients that move with the seed, with a little texture, like a scene filmed frame after frame.
std::uint8_t sample(int x, int y, int seed, int salt)
{
    return std::uint8_t((x * (3 + salt) + y * (5 + salt) + seed * 37 + ((x ^ y) & 7)) & 0xFF);
}

// No less than 32 MiB, for a processor that does not report its caches.
std::size_t lastLevelCacheBytes()
{
    std::size_t bytes = 0;
    for (const auto &cache : benchmark::CPUInfo::Get().caches)
        bytes = std::max(bytes, std::size_t(cache.size));
    return std::max(bytes, std::size_t(32) << 20);
}

} // namespace

const char *name(Layout layout)
{
    switch (layout) {
    case Layout::I420:
        return "I420";
    case Layout::NV12:
        return "NV12";
    case Layout::NV21:
        return "NV21";
    }
    return "";
}

FrameBuffer::FrameBuffer(Layout layout, int width, int height, int seed)
    : m_layout(layout), m_frame{FrameFormatGroup::Yuv420, width, height, {}}
{
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    const int pixelStride = layout == Layout::I420 ? 1 : 2;
    const int lumaStride = width + rowPadding;
    const int chromaStride = chromaWidth * pixelStride + rowPadding;
    // Like Android's buffers, each plane ends at its last sample, without the row padding.
    m_luma.resize(std::size_t(lumaStride) * std::size_t(height - 1) + std::size_t(width));
    const std::size_t chromaBytes =
        std::size_t(chromaStride) * std::size_t(chromaHeight - 1) + std::size_t(pixelStride * (chromaWidth - 1) + 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            m_luma[std::size_t(y) * std::size_t(lumaStride) + std::size_t(x)] = sample(x, y, seed, 0);

    if (layout == Layout::I420) {
        m_vOffset = chromaBytes;
        m_chroma.resize(2 * chromaBytes);
    } else {
        m_chroma.resize(chromaBytes + 1); // the second of the pair of the last sample
    }
    // Where U and V of a chroma sample are, from its row's start.
    const std::size_t uAt = layout == Layout::NV21 ? 1 : 0;
    const std::size_t vAt = layout == Layout::I420 ? m_vOffset : 1 - uAt;
    for (int cy = 0; cy < chromaHeight; ++cy)
        for (int cx = 0; cx < chromaWidth; ++cx) {
            const std::size_t at = std::size_t(cy) * std::size_t(chromaStride) + std::size_t(cx * pixelStride);
            m_chroma[at + uAt] = sample(cx, cy, seed, 1);
            m_chroma[at + vAt] = sample(cx, cy, seed, 2);
        }

    const std::uint8_t *chroma = m_chroma.data();
    const std::size_t viewBytes = layout == Layout::I420 ? chromaBytes : m_chroma.size() - 1;
    m_frame.planes << FramePlane{view(m_luma.data(), m_luma.size()), lumaStride, 1, width, height}
                   << FramePlane{view(chroma + uAt, viewBytes), chromaStride, pixelStride, chromaWidth, chromaHeight}
                   << FramePlane{view(chroma + vAt, viewBytes), chromaStride, pixelStride, chromaWidth, chromaHeight};
}

const std::vector<FrameBuffer> &ring(Layout layout, int width, int height, bool fresh)
{
    static std::tuple<Layout, int, int, bool> key;
    static std::unique_ptr<std::vector<FrameBuffer>> frames;
    if (frames && key == std::tuple(layout, width, height, fresh))
        return *frames;
    frames.reset(); // the old ring's memory before the new one's
    frames = std::make_unique<std::vector<FrameBuffer>>();
    frames->emplace_back(layout, width, height, 0);
    if (fresh) {
        const std::size_t count =
            std::max<std::size_t>(6, 9 * lastLevelCacheBytes() / (2 * frames->front().bytes()) + 1);
        frames->reserve(count);
        for (std::size_t i = 1; i < count; ++i)
            frames->emplace_back(layout, width, height, int(i));
    }
    key = {layout, width, height, fresh};
    return *frames;
}

} // namespace bench_frames

} // namespace ekyc
