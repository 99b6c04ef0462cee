#include "camera/camera_preview.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <libyuv/convert_argb.h>
#include <libyuv/planar_functions.h>
#include <libyuv/rotate_argb.h>

namespace ekyc {

CameraPreview::CameraPreview(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void CameraPreview::setCamera(CameraHandle *camera)
{
    if (camera == m_camera)
        return;
    disconnect(m_frameConnection);
    m_camera = camera;
    m_frameWaiting = false;
    if (m_camera) {
        m_frameConnection = connect(m_camera, &CameraHandle::frameArrived, this, [this] {
            m_frameWaiting = true;
            update();
        });
        m_frameWaiting = m_camera->latestFrame().format != FrameFormatGroup::Unknown;
    }
    update();
    Q_EMIT cameraChanged();
}

QRectF CameraPreview::coverSource(QSizeF frame, QSizeF item)
{
    if (frame.isEmpty() || item.isEmpty())
        return {};
    const double scale = std::max(item.width() / frame.width(), item.height() / frame.height());
    const QSizeF shown(item.width() / scale, item.height() / scale);
    return {(frame.width() - shown.width()) / 2, (frame.height() - shown.height()) / 2, shown.width(), shown.height()};
}

bool CameraPreview::convert(const CameraFrame &frame, QImage &picture)
{
    if (frame.width <= 0 || frame.height <= 0)
        return false;
    const QSize size(frame.width, frame.height);
    if (picture.size() != size)
        picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return false;
    // libyuv's "ARGB" is B, G, R, A in memory: QImage's ARGB32 on a little-endian machine.
    auto *out = picture.bits();
    const int outStride = static_cast<int>(picture.bytesPerLine());
    const auto bytes = [](const FramePlane &plane) {
        return reinterpret_cast<const uint8_t *>(plane.bytes.constData());
    };
    const auto fits = [&](const FramePlane &plane, int rows, int rowBytes) {
        return plane.bytesPerRow >= rowBytes &&
               plane.bytes.size() >= qsizetype(plane.bytesPerRow) * (rows - 1) + rowBytes;
    };
    const int chromaWidth = (frame.width + 1) / 2;
    const int chromaHeight = (frame.height + 1) / 2;
    if (frame.format == FrameFormatGroup::Bgra8888 && frame.planes.size() == 1) {
        const FramePlane &plane = frame.planes[0];
        if (!fits(plane, frame.height, frame.width * 4))
            return false;
        return libyuv::ARGBCopy(bytes(plane), plane.bytesPerRow, out, outStride, frame.width, frame.height) == 0;
    }
    if (frame.format != FrameFormatGroup::Yuv420 || frame.planes.size() != 3)
        return false;
    const FramePlane &y = frame.planes[0];
    const FramePlane &u = frame.planes[1];
    const FramePlane &v = frame.planes[2];
    const int pixelStride = u.bytesPerPixel.value_or(1);
    if (pixelStride != v.bytesPerPixel.value_or(1) || (pixelStride != 1 && pixelStride != 2))
        return false;
    // Each chroma plane ends at its last sample, as a phone's do.
    const int chromaRowBytes = (chromaWidth - 1) * pixelStride + 1;
    if (!fits(y, frame.height, frame.width) || !fits(u, chromaHeight, chromaRowBytes) ||
        !fits(v, chromaHeight, chromaRowBytes))
        return false;
    // libyuv reads interleaved chroma as one plane when the two planes view one buffer a byte apart, as a phone's
    // do, and sample by sample otherwise.
    return libyuv::Android420ToARGB(bytes(y), y.bytesPerRow, bytes(u), u.bytesPerRow, bytes(v), v.bytesPerRow,
                                    pixelStride, out, outStride, frame.width, frame.height) == 0;
}

bool CameraPreview::present(const CameraFrame &frame, const CameraDescriptor &camera, QImage &picture, QImage &readout)
{
    const int turn = camera.sensorOrientation;
    const bool mirror = camera.lensDirection == LensDirection::Front;
    if (turn == 0 && !mirror)
        return convert(frame, picture);
    if (!convert(frame, readout))
        return false;
    const QSize upright = turn % 180 == 0 ? readout.size() : readout.size().transposed();
    if (picture.size() != upright)
        picture = QImage(upright, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return false;
    const auto *in = readout.constBits();
    const int inStride = static_cast<int>(readout.bytesPerLine());
    auto *out = picture.bits();
    const int outStride = static_cast<int>(picture.bytesPerLine());
    if (!mirror) {
        return libyuv::ARGBRotate(in, inStride, out, outStride, readout.width(), readout.height(),
                                  libyuv::RotationMode(turn)) == 0;
    }
    if (turn == 0)
        return libyuv::ARGBMirror(in, inStride, out, outStride, readout.width(), readout.height()) == 0;
    // Mirrored left to right is turned half a turn further and then flipped upside down: written bottom row first,
    // the picture comes out of one pass.
    return libyuv::ARGBRotate(in, inStride, out + qsizetype(outStride) * (upright.height() - 1), -outStride,
                              readout.width(), readout.height(), libyuv::RotationMode((turn + 180) % 360)) == 0;
}

QSGNode *CameraPreview::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(oldNode);
    if (!m_camera || !m_camera->isInitialized()) {
        delete node;
        m_pictures[0] = m_pictures[1] = m_readout = QImage();
        return nullptr;
    }
    if (m_frameWaiting) {
        m_frameWaiting = false;
        // The texture on screen may still share the pixels of the picture it was made from, so frames
        // alternate between two pictures: the one written is free again once its texture has gone.
        m_shown = 1 - m_shown;
        if (present(m_camera->latestFrame(), m_camera->description(), m_pictures[m_shown], m_readout)) {
            if (!node) {
                node = window()->createImageNode();
                node->setOwnsTexture(true);
            }
            node->setTexture(window()->createTextureFromImage(m_pictures[m_shown]));
            ++m_framesShown;
            QMetaObject::invokeMethod(this, &CameraPreview::framesShownChanged, Qt::QueuedConnection);
        }
    }
    if (!node || !node->texture()) {
        delete node;
        return nullptr;
    }
    node->setRect(boundingRect());
    node->setSourceRect(coverSource(m_pictures[m_shown].size(), size()));
    node->setFiltering(QSGTexture::Linear);
    return node;
}

} // namespace ekyc
