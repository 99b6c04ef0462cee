#pragma once

#include "ekyc/camera_types.h"

#include <cstdint>
#include <vector>

namespace ekyc {

// Camera frames for the benchmarks in the layouts phones deliver: YUV 4:2:0 with padded rows, the chroma planar
// (I420) or interleaved with a pixel stride of 2 in either order (NV12: U first; NV21: V first), both chroma planes of
// an interleaved frame views of one buffer as Android hands them over.
namespace bench_frames {

enum class Layout { I420, NV12, NV21 };
inline constexpr Layout layouts[] = {Layout::I420, Layout::NV12, Layout::NV21};
const char *name(Layout layout);

// Bytes of padding at the end of every luma and chroma row.
inline constexpr int rowPadding = 64;

// One frame's bytes and the camera frame that views them; moving keeps the views valid.
class FrameBuffer {
public:
    // The content depends on seed, so frames of different seeds differ throughout.
    FrameBuffer(Layout layout, int width, int height, int seed);
    FrameBuffer(FrameBuffer &&) = default;
    FrameBuffer &operator=(FrameBuffer &&) = default;
    FrameBuffer(const FrameBuffer &) = delete;
    FrameBuffer &operator=(const FrameBuffer &) = delete;

    Layout layout() const { return m_layout; }
    int width() const { return m_frame.width; }
    int height() const { return m_frame.height; }
    const CameraFrame &frame() const { return m_frame; }
    std::size_t bytes() const { return m_luma.size() + m_chroma.size(); }

    const std::uint8_t *luma() const { return m_luma.data(); }
    int lumaStride() const { return m_frame.planes[0].bytesPerRow; }
    // Rows of the chroma plane(s), in bytes.
    int chromaStride() const { return m_frame.planes[1].bytesPerRow; }
    // I420 only.
    const std::uint8_t *u() const { return m_chroma.data(); }
    const std::uint8_t *v() const { return m_chroma.data() + m_vOffset; }
    // NV12 and NV21: the interleaved plane from its first byte.
    const std::uint8_t *interleavedChroma() const { return m_chroma.data(); }

private:
    Layout m_layout;
    std::vector<std::uint8_t> m_luma;
    std::vector<std::uint8_t> m_chroma; // I420: the U plane then the V plane; otherwise the interleaved plane
    std::size_t m_vOffset = 0;
    CameraFrame m_frame;
};

// The frames a benchmark walks: one when hot, or when fresh, enough distinct frames that a third of them holds one and
// a half times the last-level cache, so a frame is long evicted when it comes round again. Kept until a benchmark asks
// for another ring.
const std::vector<FrameBuffer> &ring(Layout layout, int width, int height, bool fresh);

} // namespace bench_frames

} // namespace ekyc
