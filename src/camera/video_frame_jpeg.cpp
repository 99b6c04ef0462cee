#include "camera/video_frame_jpeg.h"

#include <libyuv.h>
#include <turbojpeg.h>

namespace ekyc {

void JpegDecoder::Destroy::operator()(void *handle) const
{
    tjDestroy(handle);
}

JpegDecoder::JpegDecoder() : m_handle(tjInitDecompress()) {}

JpegDecoder::~JpegDecoder() = default;

std::optional<JpegDecoder::Header> JpegDecoder::header(std::span<const std::uint8_t> jpeg)
{
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (!m_handle || jpeg.empty() ||
        tjDecompressHeader3(m_handle.get(), jpeg.data(), static_cast<unsigned long>(jpeg.size()), &width, &height,
                            &subsampling, &colourspace) != 0)
        return std::nullopt;
    return Header{QSize(width, height), subsampling};
}

std::optional<QSize> JpegDecoder::pictureSize(std::span<const std::uint8_t> jpeg)
{
    const auto picture = header(jpeg);
    if (!picture)
        return std::nullopt;
    return picture->size;
}

bool JpegDecoder::decode(std::span<const std::uint8_t> jpeg, const I420Planes &out)
{
    const auto picture = header(jpeg);
    if (!picture)
        return false;
    const int width = picture->size.width();
    const int height = picture->size.height();
    const auto length = static_cast<unsigned long>(jpeg.size());
    // Any warning counts as a failure too: a half-decoded picture is worse for the checks than none.
    switch (picture->subsampling) {
    case TJSAMP_420: {
        unsigned char *planes[] = {out.y, out.u, out.v};
        int strides[] = {out.yStride, out.uvStride, out.uvStride};
        return tjDecompressToYUVPlanes(m_handle.get(), jpeg.data(), length, planes, width, strides, height, 0) == 0;
    }
    case TJSAMP_422: {
        // What most USB cameras send: chroma at half width and full height, halved vertically by libyuv.
        const int chromaWidth = tjPlaneWidth(1, width, TJSAMP_422);
        const std::size_t lumaBytes = std::size_t(width) * std::size_t(height);
        const std::size_t chromaBytes = std::size_t(chromaWidth) * std::size_t(height);
        m_scratch.resize(lumaBytes + 2 * chromaBytes);
        unsigned char *planes[] = {m_scratch.data(), m_scratch.data() + lumaBytes,
                                   m_scratch.data() + lumaBytes + chromaBytes};
        int strides[] = {width, chromaWidth, chromaWidth};
        if (tjDecompressToYUVPlanes(m_handle.get(), jpeg.data(), length, planes, width, strides, height, 0) != 0)
            return false;
        return libyuv::I422ToI420(planes[0], width, planes[1], chromaWidth, planes[2], chromaWidth, out.y, out.yStride,
                                  out.u, out.uvStride, out.v, out.uvStride, width, height) == 0;
    }
    default: {
        // 4:4:4, 4:4:0, 4:1:1 and grey pictures are rare from cameras: through BGRA, which libjpeg-turbo makes of
        // each of them. J420 is I420 in JPEG's full range, the range the frame conversion reads.
        const int rowBytes = 4 * width;
        m_scratch.resize(std::size_t(rowBytes) * std::size_t(height));
        if (tjDecompress2(m_handle.get(), jpeg.data(), length, m_scratch.data(), width, rowBytes, height, TJPF_BGRA,
                          0) != 0)
            return false;
        return libyuv::ARGBToJ420(m_scratch.data(), rowBytes, out.y, out.yStride, out.u, out.uvStride, out.v,
                                  out.uvStride, width, height) == 0;
    }
    }
}

} // namespace ekyc
