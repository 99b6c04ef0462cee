#include "camera/camera_preview.h"

#include "identity_checks/utils/frame_rows.h"

#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGMaterial>
#include <QSGMaterialShader>
#include <QSGTexture>
#include <QtGui/private/qrhi_p.h>

#include <libyuv/convert_argb.h>
#include <libyuv/planar_functions.h>
#include <libyuv/rotate_argb.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>

namespace ekyc {

namespace {

const auto *bytesOf(const FramePlane &plane)
{
    return reinterpret_cast<const uint8_t *>(plane.bytes.constData());
}

bool holdsRows(const FramePlane &plane, int rows, int rowBytes)
{
    return plane.bytesPerRow >= rowBytes && plane.bytes.size() >= qsizetype(plane.bytesPerRow) * (rows - 1) + rowBytes;
}

// The chroma planes' pixel stride, 1 or 2, of a YUV 4:2:0 frame whose three planes hold all their samples; nothing
// for any other frame. The checks read both chroma planes with the U plane's strides, as a phone's planes share them,
// so a frame whose planes do not is not shown either.
std::optional<int> chromaStrideOf(const CameraFrame &frame)
{
    if (frame.format != FrameFormatGroup::Yuv420 || frame.planes.size() != 3 || frame.width <= 0 || frame.height <= 0)
        return std::nullopt;
    const FramePlane &u = frame.planes[1];
    const FramePlane &v = frame.planes[2];
    const std::optional<int> pixelStride = u.bytesPerPixel;
    if (!pixelStride || pixelStride != v.bytesPerPixel || (*pixelStride != 1 && *pixelStride != 2) ||
        u.bytesPerRow != v.bytesPerRow)
        return std::nullopt;
    // Each chroma plane ends at its last sample, as a phone's do.
    const int chromaRowBytes = ((frame.width + 1) / 2 - 1) * *pixelStride + 1;
    const int chromaHeight = (frame.height + 1) / 2;
    if (!holdsRows(frame.planes[0], frame.height, frame.width) || !holdsRows(u, chromaHeight, chromaRowBytes) ||
        !holdsRows(v, chromaHeight, chromaRowBytes))
        return std::nullopt;
    return pixelStride;
}

// How the shader reads a frame's chroma: three planes of one sample a texel, or one plane of interleaved samples two
// a texel (U first as in NV12, or V first as in NV21).
enum class Chroma { Planar, UFirst, VFirst };

// Nothing for a frame the shader does not read: BGRA, rows that do not start at a multiple of 4 bytes, and interleaved
// planes that are not one buffer a byte apart.
std::optional<Chroma> chromaOf(const CameraFrame &frame)
{
    const std::optional<int> pixelStride = chromaStrideOf(frame);
    if (!pixelStride)
        return std::nullopt;
    // Qt's graphics layer uploads rows as OpenGL reads them by default, each from a multiple of 4 bytes, which phones'
    // planes keep.
    for (const FramePlane &plane : frame.planes)
        if (plane.bytesPerRow % 4 != 0)
            return std::nullopt;
    if (*pixelStride == 1)
        return Chroma::Planar;
    const char *u = frame.planes[1].bytes.constData();
    const char *v = frame.planes[2].bytes.constData();
    if (v == u + 1)
        return Chroma::UFirst;
    if (u == v + 1)
        return Chroma::VFirst;
    return std::nullopt;
}

// Whether the window renders through a graphics API (not the software renderer) that takes textures of one and two
// 8-bit channels, as every one Qt Quick runs on does but OpenGL ES 2 without its extension for them.
bool drawsPlanes(QQuickWindow *window)
{
    QSGRendererInterface *renderer = window->rendererInterface();
    if (!QSGRendererInterface::isApiRhiBased(renderer->graphicsApi()))
        return false;
    const auto *rhi = static_cast<const QRhi *>(renderer->getResource(window, QSGRendererInterface::RhiResource));
    return rhi && rhi->isTextureFormatSupported(QRhiTexture::R8) && rhi->isTextureFormatSupported(QRhiTexture::RG8);
}

// One plane of a frame as a texture of one or two 8-bit channels a texel, uploaded from the frame's bytes as they are.
class PlaneTexture final : public QSGTexture {
public:
    PlaneTexture()
    {
        // The shader filters the converted pixels itself: it reads whole samples.
        setFiltering(Nearest);
        setHorizontalWrapMode(ClampToEdge);
        setVerticalWrapMode(ClampToEdge);
    }

    // Rows from `first`, `stride` bytes apart, of size.width() texels; the last row ends at its last texel. The bytes
    // must stay until the next plane is set.
    void setPlane(QRhiTexture::Format format, const char *first, int stride, QSize size)
    {
        if (format != m_format || size != m_size)
            m_texture.reset();
        m_format = format;
        m_first = first;
        m_stride = stride;
        m_size = size;
        m_uploaded = false;
    }

    qint64 comparisonKey() const override { return qint64(quintptr(this)); }
    QRhiTexture *rhiTexture() const override { return m_texture.get(); }
    QSize textureSize() const override { return m_size; }
    bool hasAlphaChannel() const override { return false; }
    bool hasMipmaps() const override { return false; }

    void commitTextureOperations(QRhi *rhi, QRhiResourceUpdateBatch *updates) override
    {
        if (m_uploaded)
            return;
        m_uploaded = true;
        if (!m_texture) {
            m_texture.reset(rhi->newTexture(m_format, m_size));
            if (!m_texture->create()) {
                m_texture.reset();
                return;
            }
        }
        const int texelBytes = m_format == QRhiTexture::RG8 ? 2 : 1;
        const qsizetype bytes = qsizetype(m_stride) * (m_size.height() - 1) + qsizetype(m_size.width()) * texelBytes;
        QRhiTextureSubresourceUploadDescription rows(QByteArray::fromRawData(m_first, bytes));
        rows.setDataStride(quint32(m_stride));
        rows.setSourceSize(m_size);
        updates->uploadTexture(m_texture.get(), QRhiTextureUploadEntry(0, 0, rows));
    }

private:
    std::unique_ptr<QRhiTexture> m_texture;
    QRhiTexture::Format m_format = QRhiTexture::R8;
    const char *m_first = nullptr;
    int m_stride = 0;
    QSize m_size;
    bool m_uploaded = true;
};

// A frame's planes and where the shader finds its samples. It holds the frame, so that the planes' bytes stay until
// they are uploaded.
class PlanesMaterial final : public QSGMaterial {
public:
    void setFrame(const CameraFrame &frame, Chroma chroma)
    {
        m_frame = frame;
        const QSize chromaSize((frame.width + 1) / 2, (frame.height + 1) / 2);
        const FramePlane &y = m_frame.planes[0];
        const FramePlane &u = m_frame.planes[1];
        const FramePlane &v = m_frame.planes[2];
        m_planes[0].setPlane(QRhiTexture::R8, y.bytes.constData(), y.bytesPerRow, {frame.width, frame.height});
        m_lumaSize = {float(frame.width), float(frame.height)};
        m_chromaSize = {float(chromaSize.width()), float(chromaSize.height())};
        m_interleaved = chroma != Chroma::Planar;
        constexpr std::array<float, 4> first{1, 0, 0, 0}, second{0, 1, 0, 0};
        m_uChannel = chroma == Chroma::VFirst ? second : first;
        m_vChannel = chroma == Chroma::UFirst ? second : first;
        if (m_interleaved) {
            const FramePlane &start = chroma == Chroma::UFirst ? u : v;
            m_planes[1].setPlane(QRhiTexture::RG8, start.bytes.constData(), start.bytesPerRow, chromaSize);
        } else {
            m_planes[1].setPlane(QRhiTexture::R8, u.bytes.constData(), u.bytesPerRow, chromaSize);
            m_planes[2].setPlane(QRhiTexture::R8, v.bytes.constData(), v.bytesPerRow, chromaSize);
        }
    }

    // The texture of the shader's sampler `binding`: 1 luma, 2 U, 3 V.
    QSGTexture *texture(int binding) { return &m_planes[binding == 3 && m_interleaved ? 1 : binding - 1]; }

    // The shader's uniforms after its matrix and opacity, where std140 places them: the two sizes from byte 72, the
    // channels from byte 96.
    void writeUniforms(char *uniforms) const
    {
        std::memcpy(uniforms + 72, m_lumaSize.data(), 8);
        std::memcpy(uniforms + 80, m_chromaSize.data(), 8);
        std::memcpy(uniforms + 96, m_uChannel.data(), 16);
        std::memcpy(uniforms + 112, m_vChannel.data(), 16);
    }

    QSGMaterialType *type() const override
    {
        static QSGMaterialType type;
        return &type;
    }
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;

private:
    CameraFrame m_frame;
    PlaneTexture m_planes[3];
    std::array<float, 2> m_lumaSize{};
    std::array<float, 2> m_chromaSize{};
    std::array<float, 4> m_uChannel{};
    std::array<float, 4> m_vChannel{};
    bool m_interleaved = false;
};

class PlanesShader final : public QSGMaterialShader {
public:
    PlanesShader()
    {
        setShaderFileName(VertexStage, QStringLiteral(":/EKyc/camera/camera_preview.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/EKyc/camera/camera_preview.frag.qsb"));
    }

    bool updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *) override
    {
        char *uniforms = state.uniformData()->data();
        if (state.isMatrixDirty())
            std::memcpy(uniforms, state.combinedMatrix().constData(), 64);
        if (state.isOpacityDirty()) {
            const float opacity = state.opacity();
            std::memcpy(uniforms + 64, &opacity, 4);
        }
        static_cast<PlanesMaterial *>(newMaterial)->writeUniforms(uniforms);
        return true;
    }

    // The renderer uploads only the textures it made itself: a plane goes up here, the first time a frame's is asked.
    void updateSampledImage(RenderState &state, int binding, QSGTexture **texture, QSGMaterial *newMaterial,
                            QSGMaterial *) override
    {
        *texture = static_cast<PlanesMaterial *>(newMaterial)->texture(binding);
        (*texture)->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
    }
};

QSGMaterialShader *PlanesMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new PlanesShader;
}

// Where a point of the upright picture (turned clockwise by `turn`, then mirrored when `mirror`) lies in a frame of
// `frame` size.
QPointF framePoint(QPointF upright, QSizeF frame, int turn, bool mirror)
{
    const double uprightWidth = turn % 180 == 0 ? frame.width() : frame.height();
    const double a = mirror ? uprightWidth - upright.x() : upright.x();
    const double b = upright.y();
    switch (turn) {
    case 90:
        return {b, frame.height() - a};
    case 180:
        return {frame.width() - a, frame.height() - b};
    case 270:
        return {frame.width() - b, a};
    default:
        return {a, b};
    }
}

// A frame drawn from its planes by the shader: a quad whose corners carry the frame's points they show.
class PlanesNode final : public QSGGeometryNode {
public:
    PlanesNode()
        : m_geometry(new QSGGeometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4)),
          m_material(new PlanesMaterial)
    {
        m_geometry->setDrawingMode(QSGGeometry::DrawTriangleStrip);
        setGeometry(m_geometry);
        setMaterial(m_material);
        setFlags(OwnsGeometry | OwnsMaterial);
    }

    void setFrame(const CameraFrame &frame, Chroma chroma, const CameraDescriptor &camera)
    {
        m_material->setFrame(frame, chroma);
        m_frameSize = QSize(frame.width, frame.height);
        m_turn = camera.sensorOrientation;
        m_mirror = camera.lensDirection == LensDirection::Front;
        markDirty(DirtyMaterial);
    }

    QSize uprightSize() const { return m_turn % 180 == 0 ? m_frameSize : m_frameSize.transposed(); }

    // Shows the `source` part of the upright picture in `rect`.
    void show(const QRectF &rect, const QRectF &source)
    {
        QSGGeometry::TexturedPoint2D *corners = m_geometry->vertexDataAsTexturedPoint2D();
        const auto corner = [&](int i, QPointF at, QPointF from) {
            const QPointF in = framePoint(from, m_frameSize, m_turn, m_mirror);
            corners[i].set(float(at.x()), float(at.y()), float(in.x()), float(in.y()));
        };
        // In the triangle strip's order.
        corner(0, rect.topLeft(), source.topLeft());
        corner(1, rect.bottomLeft(), source.bottomLeft());
        corner(2, rect.topRight(), source.topRight());
        corner(3, rect.bottomRight(), source.bottomRight());
        markDirty(DirtyGeometry);
    }

private:
    QSGGeometry *m_geometry;
    PlanesMaterial *m_material;
    QSize m_frameSize;
    int m_turn = 0;
    bool m_mirror = false;
};

} // namespace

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
    const bool bgra = frame.format == FrameFormatGroup::Bgra8888 && frame.planes.size() == 1;
    if (frame.width <= 0 || frame.height <= 0 ||
        (bgra ? !holdsRows(frame.planes[0], frame.height, frame.width * 4) : !chromaStrideOf(frame)))
        return false;
    const QSize size(frame.width, frame.height);
    if (picture.size() != size)
        picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return false;
    // libyuv's "ARGB" is B, G, R, A in memory: QImage's ARGB32 on a little-endian machine; its "ABGR" is R, G, B, A.
    auto *out = picture.bits();
    const int outStride = static_cast<int>(picture.bytesPerLine());
    if (bgra) {
        const FramePlane &plane = frame.planes[0];
        return libyuv::ARGBCopy(bytesOf(plane), plane.bytesPerRow, out, outStride, frame.width, frame.height) == 0;
    }
    // The checks' own conversion (full range, as phones' cameras deliver frames), so that the customer sees the
    // colours the checks judge; the frame holds what it reads, as chromaStrideOf asked. Its pixel words (R, G, B, A in
    // memory) are then put in the order the software renderer draws fastest: drawn as they were, as RGBX 8888, a
    // frame took it twice as long, and handing them over as opaque cost it a slower conversion of its own.
    FrameRows(frame).convert(0, frame.height, reinterpret_cast<std::uint32_t *>(out));
    return libyuv::ABGRToARGB(out, outStride, out, outStride, frame.width, frame.height) == 0;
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
    if (!m_camera || !m_camera->isInitialized()) {
        delete oldNode;
        m_pictures[0] = m_pictures[1] = m_readout = QImage();
        return nullptr;
    }
    QSGNode *node = oldNode;
    if (m_frameWaiting) {
        m_frameWaiting = false;
        node = frameNode(oldNode, m_camera->latestFrame());
    }
    if (!node)
        return nullptr;
    const QRectF source = coverSource(m_upright, size());
    if (m_convertsOnGpu) {
        static_cast<PlanesNode *>(node)->show(boundingRect(), source);
        return node;
    }
    auto *picture = static_cast<QSGImageNode *>(node);
    picture->setRect(boundingRect());
    picture->setSourceRect(source);
    picture->setFiltering(QSGTexture::Linear);
    return picture;
}

QSGNode *CameraPreview::frameNode(QSGNode *oldNode, const CameraFrame &frame)
{
    const std::optional<Chroma> chroma = drawsPlanes(window()) ? chromaOf(frame) : std::nullopt;
    if (chroma.has_value() != m_convertsOnGpu) {
        delete oldNode;
        oldNode = nullptr;
        m_convertsOnGpu = chroma.has_value();
        QMetaObject::invokeMethod(this, &CameraPreview::convertsOnGpuChanged, Qt::QueuedConnection);
    }
    if (chroma) {
        auto *planes = oldNode ? static_cast<PlanesNode *>(oldNode) : new PlanesNode;
        planes->setFrame(frame, *chroma, m_camera->description());
        m_upright = planes->uprightSize();
        countShown();
        return planes;
    }
    // The texture on screen may still share the pixels of the picture it was made from, so frames alternate between
    // two pictures: the one written is free again once its texture has gone.
    m_shown = 1 - m_shown;
    if (!present(frame, m_camera->description(), m_pictures[m_shown], m_readout))
        return oldNode;
    auto *picture = static_cast<QSGImageNode *>(oldNode);
    if (!picture) {
        picture = window()->createImageNode();
        picture->setOwnsTexture(true);
    }
    picture->setTexture(window()->createTextureFromImage(m_pictures[m_shown]));
    m_upright = m_pictures[m_shown].size();
    countShown();
    return picture;
}

void CameraPreview::countShown()
{
    ++m_framesShown;
    QMetaObject::invokeMethod(this, &CameraPreview::framesShownChanged, Qt::QueuedConnection);
}

} // namespace ekyc
