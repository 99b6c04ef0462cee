#include "virtual_camera/frame_layout.h"

#include "identity_checks/utils/frame_rows.h"

#include <QTransform>

#include <libyuv/convert.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/planar_functions.h>

#include <stdexcept>
#include <vector>

namespace ekyc {

namespace {

int alignedStride(int rowBytes, int padding)
{
    const int align = FrameLayout::rowAlignment;
    return (rowBytes + align - 1) / align * align + padding;
}

// The bytes of buffer from offset on as a QByteArray of its own that shares them, the way Android's planes are
// slices of one buffer: no copy, and the buffer lives as long as any slice does. QByteArray shares its data only
// whole, so the slice is the buffer's data pointer (reference counted with the buffer) moved to the offset, which
// is what QByteArray itself does when bytes are removed from its front. A slice is not followed by a zero byte.
QByteArray sharedSlice(const QByteArray &buffer, qsizetype offset, qsizetype length)
{
    QByteArray owner = buffer;
    QByteArray::DataPointer slice = owner.data_ptr(); // a second reference to the buffer's bytes
    slice.setBegin(slice.data() + offset);
    slice.size = length;
    return QByteArray(std::move(slice));
}

std::uint8_t *bytes(QByteArray &buffer, qsizetype offset)
{
    return reinterpret_cast<std::uint8_t *>(buffer.data()) + offset;
}

const std::uint8_t *planeBytes(const FramePlane &plane)
{
    return reinterpret_cast<const std::uint8_t *>(plane.bytes.constData());
}

} // namespace

QString layoutName(ChromaLayout layout)
{
    switch (layout) {
    case ChromaLayout::I420:
        return QStringLiteral("i420");
    case ChromaLayout::Nv12:
        return QStringLiteral("nv12");
    case ChromaLayout::Nv21:
        break;
    }
    return QStringLiteral("nv21");
}

std::optional<ChromaLayout> layoutNamed(const QString &name)
{
    for (ChromaLayout layout : {ChromaLayout::I420, ChromaLayout::Nv12, ChromaLayout::Nv21}) {
        if (name.compare(layoutName(layout), Qt::CaseInsensitive) == 0)
            return layout;
    }
    return std::nullopt;
}

FrameLayout::FrameLayout(QSize size, ChromaLayout chroma, int rowPadding, int sensorOrientation)
    : m_size(size), m_chroma(chroma), m_rowPadding(rowPadding), m_sensorOrientation(sensorOrientation)
{
    if (size.isEmpty())
        throw std::invalid_argument("a frame needs a size");
    if (rowPadding < 0)
        throw std::invalid_argument("row padding cannot be negative");
    if (sensorOrientation < 0 || sensorOrientation >= 360 || sensorOrientation % 90 != 0)
        throw std::invalid_argument("a sensor is turned by 0, 90, 180 or 270 degrees");
    m_lumaStride = alignedStride(size.width(), rowPadding);
    m_chromaStride = alignedStride(chromaWidth() * chromaPixelStride(), rowPadding);
}

qsizetype FrameLayout::bufferSize() const
{
    const int chromaPlanes = m_chroma == ChromaLayout::I420 ? 2 : 1;
    return chromaOffset() + qsizetype(chromaPlanes) * m_chromaStride * chromaHeight();
}

qsizetype FrameLayout::uOffset() const
{
    return chromaOffset() + (m_chroma == ChromaLayout::Nv21 ? 1 : 0);
}

qsizetype FrameLayout::vOffset() const
{
    switch (m_chroma) {
    case ChromaLayout::I420:
        return chromaOffset() + qsizetype(m_chromaStride) * chromaHeight();
    case ChromaLayout::Nv12:
        return chromaOffset() + 1;
    case ChromaLayout::Nv21:
        break;
    }
    return chromaOffset();
}

CameraFrame FrameLayout::frameOver(const QByteArray &buffer) const
{
    if (buffer.size() != bufferSize())
        throw std::invalid_argument("the buffer is not of this layout's size");
    const int w = m_size.width();
    const int h = m_size.height();
    const int cw = chromaWidth();
    const int ch = chromaHeight();
    const int pixelStride = chromaPixelStride();
    const qsizetype lumaBytes = qsizetype(m_lumaStride) * (h - 1) + w;
    const qsizetype chromaBytes = qsizetype(m_chromaStride) * (ch - 1) + qsizetype(pixelStride) * (cw - 1) + 1;
    CameraFrame frame{FrameFormatGroup::Yuv420, w, h, {}};
    frame.planes << FramePlane{sharedSlice(buffer, 0, lumaBytes), m_lumaStride, 1, w, h}
                 << FramePlane{sharedSlice(buffer, uOffset(), chromaBytes), m_chromaStride, pixelStride, cw, ch}
                 << FramePlane{sharedSlice(buffer, vOffset(), chromaBytes), m_chromaStride, pixelStride, cw, ch};
    return frame;
}

QByteArray FrameLayout::bufferFromImage(const QImage &picture) const
{
    const QImage argb = coverImage(picture, uprightSize())
                            .transformed(QTransform().rotate(-m_sensorOrientation))
                            .convertToFormat(QImage::Format_RGB32); // B, G, R, A bytes
    QByteArray buffer(bufferSize(), '\0');
    std::uint8_t *y = bytes(buffer, 0);
    const int w = m_size.width();
    const int h = m_size.height();
    const auto *pixels = argb.constBits();
    const int pixelStride = int(argb.bytesPerLine());
    if (m_chroma == ChromaLayout::I420) {
        libyuv::ARGBToJ420(pixels, pixelStride, y, m_lumaStride, bytes(buffer, uOffset()), m_chromaStride,
                           bytes(buffer, vOffset()), m_chromaStride, w, h);
        return buffer;
    }
    // libyuv writes full-range chroma only to planes; they are interleaved afterwards, once per picture.
    const int cw = chromaWidth();
    const int ch = chromaHeight();
    std::vector<std::uint8_t> u(std::size_t(cw) * std::size_t(ch)), v(u.size());
    libyuv::ARGBToJ420(pixels, pixelStride, y, m_lumaStride, u.data(), cw, v.data(), cw, w, h);
    const bool uFirst = m_chroma == ChromaLayout::Nv12;
    libyuv::MergeUVPlane(uFirst ? u.data() : v.data(), cw, uFirst ? v.data() : u.data(), cw,
                         bytes(buffer, chromaOffset()), m_chromaStride, cw, ch);
    return buffer;
}

QImage coverImage(const QImage &picture, QSize size)
{
    if (picture.size() == size)
        return picture;
    const QImage scaled = picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2, size.width(),
                       size.height());
}

qsizetype i420Size(QSize size)
{
    const qsizetype chroma = qsizetype((size.width() + 1) / 2) * ((size.height() + 1) / 2);
    return qsizetype(size.width()) * size.height() + 2 * chroma;
}

void packI420(const CameraFrame &frame, std::uint8_t *out)
{
    if (frame.format != FrameFormatGroup::Yuv420)
        throw std::invalid_argument("only YUV 4:2:0 frames are packed");
    // The module's own rules for a frame's planes, so that nothing is read past their ends.
    const QSize size = FrameRows(frame).size();
    const int w = size.width();
    const int h = size.height();
    const int cw = (w + 1) / 2;
    const FramePlane &y = frame.planes[0];
    const FramePlane &u = frame.planes[1];
    const FramePlane &v = frame.planes[2];
    std::uint8_t *outU = out + qsizetype(w) * h;
    std::uint8_t *outV = outU + qsizetype(cw) * ((h + 1) / 2);
    libyuv::Android420ToI420(planeBytes(y), y.bytesPerRow, planeBytes(u), u.bytesPerRow, planeBytes(v), u.bytesPerRow,
                             *u.bytesPerPixel, out, w, outU, cw, outV, cw, w, h);
}

} // namespace ekyc
