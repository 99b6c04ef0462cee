#pragma once

#include "ekyc/camera_types.h"
#include "camera/video_frame_jpeg.h"

#include <QByteArray>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <array>
#include <cstdint>

namespace ekyc {

// How the mapper reads frames of one pixel format, cheapest first.
enum class FrameReading {
    Copied,    // YUV 4:2:0 and BGRA planes, copied as they are
    Converted, // packed 4:2:2 to I420, other 32-bit orders to BGRA, through libyuv
    Decoded,   // Motion JPEG to I420, through libjpeg-turbo
    Unreadable,
};

// Turns the frames Qt Multimedia delivers into the module's camera frames. Each frame's bytes are copied (or
// converted) once into one buffer that all its planes share; a delivered frame's bytes never change, so a buffer is
// reused only once no frame holds it any more. Used on one thread at a time.
class VideoFrameMapper {
public:
    static FrameReading reading(QVideoFrameFormat::PixelFormat format);

    // An empty frame (format Unknown) for a pixel format it cannot read or a frame that does not map or decode.
    CameraFrame map(const QVideoFrame &frame);

private:
    // A buffer of exactly `size` bytes that no delivered frame holds.
    QByteArray &freeBuffer(qsizetype size);
    CameraFrame semiPlanar(const QVideoFrame &frame, bool uFirst);
    CameraFrame planar(const QVideoFrame &frame, int uPlane, int vPlane);
    using ToBgra = int (*)(const std::uint8_t *, int, std::uint8_t *, int, int, int);
    CameraFrame bgra(const QVideoFrame &frame, ToBgra convert);
    using PackedToI420 = int (*)(const std::uint8_t *, int, std::uint8_t *, int, std::uint8_t *, int, std::uint8_t *,
                                 int, int, int);
    CameraFrame packed422(const QVideoFrame &frame, PackedToI420 convert);
    CameraFrame jpeg(const QVideoFrame &frame);
    // An I420 frame in a free buffer: fill() writes its planes, then the frame takes its views.
    template <typename Fill> CameraFrame i420(int width, int height, Fill &&fill);

    std::array<QByteArray, 3> m_buffers; // the latest frame, one a consumer still holds, the one being filled
    std::size_t m_nextReplaced = 0;
    JpegDecoder m_jpeg;
};

} // namespace ekyc
