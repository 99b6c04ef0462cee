#include "camera/video_frame_mapper.h"

#include <libyuv.h>

#include <QScopeGuard>

#include <cstring>

namespace ekyc {

namespace {

// Part of a buffer as an array of its own that shares the buffer's block, so that the planes of one frame hold one
// allocation between them and the two chroma planes of a semi-planar frame view the same interleaved bytes.
// (QByteArray's own slices copy.)
QByteArray sharedSlice(QByteArray &buffer, qsizetype offset, qsizetype length)
{
    QByteArray::DataPointer slice = buffer.data_ptr(); // the copy takes a reference to the block
    slice.setBegin(slice.data() + offset);
    slice.size = length;
    return QByteArray(std::move(slice));
}

std::uint8_t *bytesOf(QByteArray &buffer)
{
    return reinterpret_cast<std::uint8_t *>(buffer.data());
}

int chromaSize(int lumaSize)
{
    return (lumaSize + 1) / 2;
}

} // namespace

FrameReading VideoFrameMapper::reading(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
        return FrameReading::Copied;
    case QVideoFrameFormat::Format_YUYV:
    case QVideoFrameFormat::Format_UYVY:
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888:
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        return FrameReading::Converted;
    case QVideoFrameFormat::Format_Jpeg:
        return FrameReading::Decoded;
    default:
        return FrameReading::Unreadable;
    }
}

CameraFrame VideoFrameMapper::map(const QVideoFrame &source)
{
    QVideoFrame frame(source); // mapping is not const; the copy shares the buffer
    if (reading(frame.pixelFormat()) == FrameReading::Unreadable || frame.width() <= 0 || frame.height() <= 0 ||
        !frame.map(QVideoFrame::ReadOnly))
        return {};
    const auto unmap = qScopeGuard([&] { frame.unmap(); });
    // Qt's names give the bytes' order in memory: Format_BGRA8888 is B, G, R, A, what the checks read as BGRA 8888,
    // and libyuv's "ARGB" (a little-endian word). libyuv names the others by word too: its "BGRA" is Qt's ARGB8888.
    switch (frame.pixelFormat()) {
    case QVideoFrameFormat::Format_NV12:
        return semiPlanar(frame, true);
    case QVideoFrameFormat::Format_NV21:
        return semiPlanar(frame, false);
    case QVideoFrameFormat::Format_YUV420P:
        return planar(frame, 1, 2);
    case QVideoFrameFormat::Format_YV12:
        return planar(frame, 2, 1);
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied: // camera pictures are opaque: the same bytes
    case QVideoFrameFormat::Format_BGRX8888:
        return bgra(frame, libyuv::ARGBCopy);
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
        return bgra(frame, libyuv::BGRAToARGB);
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888:
        return bgra(frame, libyuv::RGBAToARGB);
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        return bgra(frame, libyuv::ABGRToARGB);
    case QVideoFrameFormat::Format_YUYV:
        return packed422(frame, libyuv::YUY2ToI420);
    case QVideoFrameFormat::Format_UYVY:
        return packed422(frame, libyuv::UYVYToI420);
    case QVideoFrameFormat::Format_Jpeg:
        return jpeg(frame);
    default:
        return {};
    }
}

QByteArray &VideoFrameMapper::freeBuffer(qsizetype size)
{
    for (QByteArray &buffer : m_buffers) {
        if (buffer.size() == size && buffer.isDetached())
            return buffer;
    }
    // A new block, in place of one no frame holds or else of the one replaced longest ago; the frames that hold
    // that one keep it alive.
    QByteArray *replaced = &m_buffers[m_nextReplaced];
    for (QByteArray &buffer : m_buffers) {
        if (buffer.isNull() || buffer.isDetached()) {
            replaced = &buffer;
            break;
        }
    }
    if (replaced == &m_buffers[m_nextReplaced])
        m_nextReplaced = (m_nextReplaced + 1) % m_buffers.size();
    *replaced = QByteArray(size, Qt::Uninitialized);
    return *replaced;
}

CameraFrame VideoFrameMapper::semiPlanar(const QVideoFrame &frame, bool uFirst)
{
    if (frame.planeCount() != 2)
        return {};
    const qsizetype lumaBytes = frame.mappedBytes(0);
    const qsizetype chromaBytes = frame.mappedBytes(1);
    if (lumaBytes <= 0 || chromaBytes < 2)
        return {};
    QByteArray &buffer = freeBuffer(lumaBytes + chromaBytes);
    std::memcpy(buffer.data(), frame.bits(0), std::size_t(lumaBytes));
    std::memcpy(buffer.data() + lumaBytes, frame.bits(1), std::size_t(chromaBytes));

    const int width = frame.width();
    const int height = frame.height();
    const int chromaStride = frame.bytesPerLine(1);
    // As Android lays out its semi-planar frames: each chroma plane starts at its first sample and steps over the
    // other's, so the second one is a byte shorter.
    FramePlane first{sharedSlice(buffer, lumaBytes, chromaBytes), chromaStride, 2, chromaSize(width),
                     chromaSize(height)};
    FramePlane second{sharedSlice(buffer, lumaBytes + 1, chromaBytes - 1), chromaStride, 2, chromaSize(width),
                      chromaSize(height)};
    FramePlane luma{sharedSlice(buffer, 0, lumaBytes), frame.bytesPerLine(0), 1, width, height};
    if (uFirst)
        return {FrameFormatGroup::Yuv420, width, height, {luma, first, second}};
    return {FrameFormatGroup::Yuv420, width, height, {luma, second, first}};
}

CameraFrame VideoFrameMapper::planar(const QVideoFrame &frame, int uPlane, int vPlane)
{
    if (frame.planeCount() != 3)
        return {};
    const qsizetype bytes[3] = {frame.mappedBytes(0), frame.mappedBytes(1), frame.mappedBytes(2)};
    if (bytes[0] <= 0 || bytes[1] <= 0 || bytes[2] <= 0)
        return {};
    QByteArray &buffer = freeBuffer(bytes[0] + bytes[1] + bytes[2]);
    // Luma, then U, then V, whichever order the source keeps them in.
    const int order[3] = {0, uPlane, vPlane};
    qsizetype offsets[3] = {};
    qsizetype at = 0;
    for (const int plane : order) {
        std::memcpy(buffer.data() + at, frame.bits(plane), std::size_t(bytes[plane]));
        offsets[plane] = at;
        at += bytes[plane];
    }

    const int width = frame.width();
    const int height = frame.height();
    const auto chroma = [&](int plane) {
        return FramePlane{sharedSlice(buffer, offsets[plane], bytes[plane]), frame.bytesPerLine(plane), 1,
                          chromaSize(width), chromaSize(height)};
    };
    return {FrameFormatGroup::Yuv420,
            width,
            height,
            {FramePlane{sharedSlice(buffer, 0, bytes[0]), frame.bytesPerLine(0), 1, width, height}, chroma(uPlane),
             chroma(vPlane)}};
}

CameraFrame VideoFrameMapper::bgra(const QVideoFrame &frame, ToBgra convert)
{
    const int width = frame.width();
    const int height = frame.height();
    const int sourceStride = frame.bytesPerLine(0);
    if (sourceStride < 4 * width || frame.mappedBytes(0) < qsizetype(sourceStride) * (height - 1) + 4 * width)
        return {};
    // The checks read BGRA rows tightly packed, so padded rows lose their padding in the one copy.
    const int rowBytes = 4 * width;
    QByteArray &buffer = freeBuffer(qsizetype(rowBytes) * height);
    if (convert(frame.bits(0), sourceStride, bytesOf(buffer), rowBytes, width, height) != 0)
        return {};
    return {FrameFormatGroup::Bgra8888, width, height, {FramePlane{buffer, rowBytes, 4, width, height}}};
}

template <typename Fill> CameraFrame VideoFrameMapper::i420(int width, int height, Fill &&fill)
{
    const int chromaWidth = chromaSize(width);
    const int chromaHeight = chromaSize(height);
    const qsizetype lumaBytes = qsizetype(width) * height;
    const qsizetype chromaBytes = qsizetype(chromaWidth) * chromaHeight;
    QByteArray &buffer = freeBuffer(lumaBytes + 2 * chromaBytes);
    std::uint8_t *start = bytesOf(buffer);
    if (!fill(I420Planes{start, start + lumaBytes, start + lumaBytes + chromaBytes, width, chromaWidth}))
        return {};
    const auto chroma = [&](qsizetype offset) {
        return FramePlane{sharedSlice(buffer, offset, chromaBytes), chromaWidth, 1, chromaWidth, chromaHeight};
    };
    return {FrameFormatGroup::Yuv420,
            width,
            height,
            {FramePlane{sharedSlice(buffer, 0, lumaBytes), width, 1, width, height}, chroma(lumaBytes),
             chroma(lumaBytes + chromaBytes)}};
}

CameraFrame VideoFrameMapper::packed422(const QVideoFrame &frame, PackedToI420 convert)
{
    const int width = frame.width();
    const int height = frame.height();
    const int sourceStride = frame.bytesPerLine(0);
    const int rowBytes = 2 * chromaSize(width) * 2;
    if (sourceStride < rowBytes || frame.mappedBytes(0) < qsizetype(sourceStride) * (height - 1) + rowBytes)
        return {};
    return i420(width, height, [&](const I420Planes &out) {
        return convert(frame.bits(0), sourceStride, out.y, out.yStride, out.u, out.uvStride, out.v, out.uvStride, width,
                       height) == 0;
    });
}

CameraFrame VideoFrameMapper::jpeg(const QVideoFrame &frame)
{
    // The picture carries its own size; the frame's buffer may be longer than the picture.
    const std::span<const std::uint8_t> picture(frame.bits(0), std::size_t(std::max(frame.mappedBytes(0), 0)));
    const auto size = m_jpeg.pictureSize(picture);
    // A picture larger than the frame has a corrupt header, whose size is not worth the memory.
    if (!size || size->isEmpty() || size->width() > frame.width() || size->height() > frame.height())
        return {};
    return i420(size->width(), size->height(), [&](const I420Planes &out) { return m_jpeg.decode(picture, out); });
}

} // namespace ekyc
