#pragma once

#include "ekyc/camera_types.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

namespace ekyc {

// How the chroma samples of a YUV 4:2:0 frame lie in memory: in two planes of their own, or interleaved in
// one, U first (NV12) or V first (NV21, what most Android cameras deliver).
enum class ChromaLayout { I420, Nv12, Nv21 };

// The operator's names of the layouts: "i420", "nv12" and "nv21".
QString layoutName(ChromaLayout layout);
std::optional<ChromaLayout> layoutNamed(const QString &name);

// Where the planes of one frame lie in its one buffer, the way a phone's camera lays them out: the luma rows,
// then the chroma rows (U then V, or U and V interleaved). Every row starts `stride` bytes after the one before,
// where a stride is the row's bytes rounded up to 64 plus the padding. A sensor turned by `sensorOrientation` holds
// the upright picture turned that far counterclockwise, so that turning a frame clockwise by it makes it upright.
class FrameLayout {
public:
    static constexpr int rowAlignment = 64;

    // Throws std::invalid_argument for an empty size, a negative padding or an orientation that is not 0, 90, 180 or
    // 270 degrees.
    FrameLayout(QSize size, ChromaLayout chroma, int rowPadding, int sensorOrientation = 0);

    QSize size() const { return m_size; }
    int sensorOrientation() const { return m_sensorOrientation; }
    // The frame's size once turned upright: the size transposed for a quarter turn.
    QSize uprightSize() const { return m_sensorOrientation % 180 == 0 ? m_size : m_size.transposed(); }
    ChromaLayout chroma() const { return m_chroma; }
    int rowPadding() const { return m_rowPadding; }
    int lumaStride() const { return m_lumaStride; }
    int chromaStride() const { return m_chromaStride; }
    int chromaWidth() const { return (m_size.width() + 1) / 2; }
    int chromaHeight() const { return (m_size.height() + 1) / 2; }
    // Bytes from one chroma sample to the next in a row: 1 planar, 2 interleaved.
    int chromaPixelStride() const { return m_chroma == ChromaLayout::I420 ? 1 : 2; }
    qsizetype bufferSize() const;

    // Where each plane's first sample lies in the buffer. Interleaved planes start one byte apart.
    qsizetype uOffset() const;
    qsizetype vOffset() const;
    qsizetype chromaOffset() const { return qsizetype(m_lumaStride) * m_size.height(); }

    // The frame over a buffer of bufferSize() bytes laid out like this: three planes that share the buffer's bytes
    // (no copy), each ending at its last sample as Android's do, so that interleaved chroma planes view the same
    // bytes one apart. The buffer lives as long as any of its planes.
    CameraFrame frameOver(const QByteArray &buffer) const;

    // A buffer of this layout holding the picture (scaled to cover the upright size and centred, then turned as the
    // sensor is), in the full-range BT.601 colours the module's conversion reads back (libyuv's J420). The padding
    // bytes are zero.
    QByteArray bufferFromImage(const QImage &picture) const;

private:
    QSize m_size;
    ChromaLayout m_chroma;
    int m_rowPadding;
    int m_sensorOrientation;
    int m_lumaStride;
    int m_chromaStride;
};

// The picture scaled to cover size (its aspect ratio kept, the overflow cut off evenly on both sides).
QImage coverImage(const QImage &picture, QSize size);

// A YUV 4:2:0 frame of any strides, planar or interleaved, as tightly packed I420 (Y, then U, then V rows, each as
// wide as its plane). out must hold i420Size(frame) bytes. Throws std::invalid_argument for a frame that is not
// YUV 4:2:0 or whose planes are shorter than its strides and size need.
qsizetype i420Size(QSize size);
void packI420(const CameraFrame &frame, std::uint8_t *out);

} // namespace ekyc
