#pragma once

#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace ekyc {

// Three planes of an I420 picture to write into.
struct I420Planes {
    std::uint8_t *y;
    std::uint8_t *u;
    std::uint8_t *v;
    int yStride;
    int uvStride;
};

// Motion JPEG pictures to I420 through libjpeg-turbo: 4:2:0 pictures decode straight into the planes, others
// decode to their own subsampling (or to BGRA) and libyuv brings them to I420. Keeps its decompressor and scratch
// memory from one picture to the next; used on one thread at a time.
class JpegDecoder {
public:
    JpegDecoder();
    ~JpegDecoder();

    // The picture's size from its header; nothing when it is not a JPEG picture.
    std::optional<QSize> pictureSize(std::span<const std::uint8_t> jpeg);
    // Decodes a picture whose size pictureSize gave into planes of that size. False when the picture is corrupt.
    bool decode(std::span<const std::uint8_t> jpeg, const I420Planes &out);

private:
    struct Header {
        QSize size;
        int subsampling;
    };
    std::optional<Header> header(std::span<const std::uint8_t> jpeg);

    struct Destroy {
        void operator()(void *handle) const;
    };
    std::unique_ptr<void, Destroy> m_handle;
    std::vector<std::uint8_t> m_scratch;
};

} // namespace ekyc
