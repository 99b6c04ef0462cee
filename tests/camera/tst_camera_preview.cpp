#include "camera/camera_preview.h"
#include "identity_checks/utils/image_utils.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <libyuv/convert.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/planar_functions.h>

using namespace ekyc;

namespace {

// A picture with distinct colours in its quarters, so that a swapped chroma order or a sheared row shows.
QImage quarters(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y,
                                x < w ? (y < h ? QColor(220, 40, 40) : QColor(40, 200, 60))
                                      : (y < h ? QColor(40, 60, 220) : QColor(230, 210, 40)));
    return image;
}

enum class Layout { I420, Nv12, Nv21, SeparateInterleaved, Bgra };

// A YUV 4:2:0 picture in three tightly packed planes.
struct Planes {
    QSize size;
    QByteArray y;
    QByteArray u;
    QByteArray v;
};

auto *bytesOf(QByteArray &plane)
{
    return reinterpret_cast<uint8_t *>(plane.data());
}

const auto *bytesOf(const QByteArray &plane)
{
    return reinterpret_cast<const uint8_t *>(plane.constData());
}

// The picture in full range, as phones' cameras and the virtual camera deliver their frames.
Planes planesOf(const QImage &picture)
{
    const int w = picture.width();
    const int h = picture.height();
    const int cw = (w + 1) / 2;
    Planes planes{picture.size(), QByteArray(w * h, '\0'), QByteArray(cw * ((h + 1) / 2), '\0'), {}};
    planes.v = planes.u;
    libyuv::ARGBToJ420(picture.constBits(), int(picture.bytesPerLine()), bytesOf(planes.y), w, bytesOf(planes.u), cw,
                       bytesOf(planes.v), cw, w, h);
    return planes;
}

// The planes as a camera delivers them, rows `padding` bytes wider than the frame and then rounded up to a multiple
// of `alignment` bytes (a phone's planes end at their last sample).
CameraFrame frameOf(const Planes &planes, Layout layout, int padding, int alignment = 1)
{
    const int w = planes.size.width();
    const int h = planes.size.height();
    const int cw = (w + 1) / 2;
    const int ch = (h + 1) / 2;
    const auto strideOf = [&](int rowBytes) { return (rowBytes + padding + alignment - 1) / alignment * alignment; };
    CameraFrame frame{FrameFormatGroup::Yuv420, w, h, {}};
    const int yStride = strideOf(w);
    QByteArray y(yStride * h, '\0');
    libyuv::CopyPlane(bytesOf(planes.y), w, bytesOf(y), yStride, w, h);
    if (layout == Layout::I420) {
        const int cStride = strideOf(cw);
        QByteArray u(cStride * ch, '\0');
        QByteArray v(cStride * ch, '\0');
        libyuv::CopyPlane(bytesOf(planes.u), cw, bytesOf(u), cStride, cw, ch);
        libyuv::CopyPlane(bytesOf(planes.v), cw, bytesOf(v), cStride, cw, ch);
        frame.planes << FramePlane{y, yStride, 1, w, h} << FramePlane{u, cStride, 1, cw, ch}
                     << FramePlane{v, cStride, 1, cw, ch};
        return frame;
    }
    const int cStride = strideOf(cw * 2);
    QByteArray chroma(cStride * ch, '\0');
    // Interleaved as NV12 (U first) or NV21 (V first).
    const bool uFirst = layout != Layout::Nv21;
    libyuv::MergeUVPlane(bytesOf(uFirst ? planes.u : planes.v), cw, bytesOf(uFirst ? planes.v : planes.u), cw,
                         bytesOf(chroma), cStride, cw, ch);
    const qsizetype planeBytes = qsizetype(cStride) * (ch - 1) + cw * 2 - 1;
    const char *first = chroma.constData();
    if (layout == Layout::SeparateInterleaved) {
        // Each plane its own copy, as some mappings make them.
        frame.planes << FramePlane{y, yStride, 1, w, h} << FramePlane{QByteArray(first, planeBytes), cStride, 2, cw, ch}
                     << FramePlane{QByteArray(first + 1, planeBytes), cStride, 2, cw, ch};
        return frame;
    }
    // Views of the one interleaved buffer, a byte apart: the plane that starts it holds the buffer.
    const QByteArray second = QByteArray::fromRawData(first + 1, planeBytes);
    frame.planes << FramePlane{y, yStride, 1, w, h} << FramePlane{uFirst ? chroma : second, cStride, 2, cw, ch}
                 << FramePlane{uFirst ? second : chroma, cStride, 2, cw, ch};
    return frame;
}

// The picture as a camera delivers it: YUV 4:2:0 in the layout, or BGRA.
CameraFrame frameOf(const QImage &picture, Layout layout, int padding)
{
    if (layout != Layout::Bgra)
        return frameOf(planesOf(picture), layout, padding);
    const int w = picture.width();
    const int h = picture.height();
    const int stride = w * 4 + padding;
    QByteArray bytes(stride * h, '\0');
    libyuv::ARGBCopy(picture.constBits(), int(picture.bytesPerLine()), bytesOf(bytes), stride, w, h);
    return {FrameFormatGroup::Bgra8888, w, h, {FramePlane{bytes, stride, 4, w, h}}};
}

// Planes of `size` whose samples the three functions give, by position (chroma at half resolution).
template <typename Luma, typename U, typename V> Planes planesOf(QSize size, Luma luma, U u, V v)
{
    const int cw = (size.width() + 1) / 2;
    const int ch = (size.height() + 1) / 2;
    Planes planes{size, QByteArray(size.width() * size.height(), '\0'), QByteArray(cw * ch, '\0'), {}};
    planes.v = planes.u;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            planes.y[y * size.width() + x] = char(luma(x, y));
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            planes.u[y * cw + x] = char(u(x, y));
            planes.v[y * cw + x] = char(v(x, y));
        }
    return planes;
}

// Planes whose samples run smoothly (a linear filter's rounding stays small) and far: luma from 0 to 237, chroma
// from 16 to 238 and from 49 to 250, so that every clamp of the formula is reached; no two neighbours are alike, so
// that a sample read from the wrong place shows.
Planes ramps(QSize size)
{
    return planesOf(
        size, [](int x, int y) { return x * 2 + y * 3; }, [](int x, int y) { return 16 + x * 6 + y * 2; },
        [](int x, int y) { return 250 - x * 3 - y * 6; });
}

// Planes that hold every pair of chroma samples, U across and V down (a frame of 511 or 512 pixels a side), under
// luma that runs through all 256 values along each row and down each column: every clamp of the formula is reached.
Planes everyChroma(QSize size)
{
    return planesOf(
        size, [](int x, int y) { return x * 5 + y * 3; }, [](int x, int) { return x; }, [](int, int y) { return y; });
}

// The biggest difference of one channel between the two pictures.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor ca = a.pixelColor(x, y);
            const QColor cb = b.pixelColor(x, y);
            largest = std::max({largest, std::abs(ca.red() - cb.red()), std::abs(ca.green() - cb.green()),
                                std::abs(ca.blue() - cb.blue())});
        }
    return largest;
}

// A camera that has one frame to show.
class StillCamera final : public CameraHandle {
public:
    StillCamera(CameraDescriptor description, CameraFrame frame)
        : CameraHandle(std::move(description)), m_frame(std::move(frame))
    {
    }

    bool isInitialized() const override { return true; }
    bool isRecordingVideo() const override { return false; }
    QSize previewSize() const override { return {m_frame.width, m_frame.height}; }
    QCoro::Task<> initialize() override { co_return; }
    void startImageStream(FrameCallback) override {}
    const CameraFrame &latestFrame() const override { return m_frame; }
    QCoro::Task<> prepareForVideoRecording() override { co_return; }
    QCoro::Task<> startVideoRecording(QString) override { co_return; }
    QCoro::Task<QString> stopVideoRecording() override { co_return QString(); }
    void dispose() override {}

private:
    CameraFrame m_frame;
};

// How the customer must see the camera's picture: turned upright, and a selfie mirrored.
QImage seenFrom(const QImage &readout, const CameraDescriptor &camera)
{
    const QImage upright = readout.transformed(QTransform().rotate(camera.sensorOrientation));
    return camera.lensDirection == LensDirection::Front ? upright.mirrored(true, false) : upright;
}

// A camera's descriptors: the lens and the sensor's turn matter here.
CameraDescriptor cameraOf(LensDirection lens, int orientation)
{
    return {QStringLiteral("camera"), lens, orientation};
}

// The preview of one camera's frame in a window of its own, under the renderer this run uses (CTest runs the tests
// with the software renderer and, on a virtual display, with OpenGL).
class PreviewWindow {
public:
    PreviewWindow(const CameraDescriptor &camera, const CameraFrame &frame, QSize size)
        : m_camera(camera, frame), m_preview(m_window.contentItem())
    {
        m_window.resize(size);
        m_preview.setSize(size);
        m_preview.setCamera(&m_camera);
    }

    // Shows the window and waits for its first frame; false when it never came, or came from another renderer than
    // the run asked for.
    bool show()
    {
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window) ||
            !QTest::qWaitFor([this] { return m_preview.framesShown() > 0; }))
            return false;
        const QSGRendererInterface::GraphicsApi api = m_window.rendererInterface()->graphicsApi();
        return api == (qEnvironmentVariable("EKYC_PREVIEW_RENDERER") == u"opengl" ? QSGRendererInterface::OpenGLRhi
                                                                                  : QSGRendererInterface::Software);
    }

    bool onGraphicsApi() { return QSGRendererInterface::isApiRhiBased(m_window.rendererInterface()->graphicsApi()); }
    const CameraPreview &preview() const { return m_preview; }
    QImage drawn() { return m_window.grabWindow().convertToFormat(QImage::Format_ARGB32); }

private:
    StillCamera m_camera;
    QQuickWindow m_window;
    CameraPreview m_preview;
};

} // namespace

Q_DECLARE_METATYPE(CameraDescriptor)

class CameraPreviewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyLayoutShowsThePicture_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<int>("padding");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(64, 48), QSize(63, 37)}) {
            const QByteArray tag = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
            QTest::newRow("I420 " + tag) << Layout::I420 << 0 << size;
            QTest::newRow("I420 padded " + tag) << Layout::I420 << 24 << size;
            QTest::newRow("NV12 padded " + tag) << Layout::Nv12 << 40 << size;
            QTest::newRow("NV21 " + tag) << Layout::Nv21 << 0 << size;
            QTest::newRow("NV21 padded " + tag) << Layout::Nv21 << 40 << size;
            QTest::newRow("interleaved, planes apart " + tag) << Layout::SeparateInterleaved << 16 << size;
            QTest::newRow("BGRA padded " + tag) << Layout::Bgra << 12 << size;
        }
    }

    // Whatever the layout, the preview draws the camera's picture: the quarters keep their colours (YUV is
    // lossy: a few levels off, and a chroma sample is shared by two pixels at the quarters' edges).
    void everyLayoutShowsThePicture()
    {
        QFETCH(Layout, layout);
        QFETCH(int, padding);
        QFETCH(QSize, size);
        const QImage picture = quarters(size);
        QImage shown;
        QVERIFY(CameraPreview::convert(frameOf(picture, layout, padding), shown));
        QCOMPARE(shown.size(), size);
        const int w = size.width();
        const int h = size.height();
        for (const QPoint at : {QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4), QPoint(w / 4, 3 * h / 4),
                                QPoint(3 * w / 4, 3 * h / 4), QPoint(w - 1, h - 1)}) {
            const QColor want = picture.pixelColor(at);
            const QColor got = shown.pixelColor(at);
            const int off = std::max({std::abs(want.red() - got.red()), std::abs(want.green() - got.green()),
                                      std::abs(want.blue() - got.blue())});
            QVERIFY2(
                off <= 12,
                qPrintable(
                    QStringLiteral("at %1,%2 want %3 got %4").arg(at.x()).arg(at.y()).arg(want.name(), got.name())));
        }
    }

    void pictureHasTheChecksColours_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<int>("padding");
        QTest::addColumn<QSize>("size");
        const std::pair<Layout, QByteArray> layouts[] = {{Layout::I420, "I420"},
                                                         {Layout::Nv12, "NV12"},
                                                         {Layout::Nv21, "NV21"},
                                                         {Layout::SeparateInterleaved, "interleaved, planes apart"}};
        for (const auto &[layout, name] : layouts) {
            QTest::newRow(name) << layout << 0 << QSize(512, 512);
            // Rows that end in a part of a block, padded to start at odd bytes.
            QTest::newRow(name + ", odd") << layout << 13 << QSize(511, 511);
        }
    }

    // The customer sees the colours the checks judge: each pixel of the picture is the checks' own conversion of its
    // luma and chroma samples (full range, as cameras deliver frames), to a level, over every pair of chroma samples.
    void pictureHasTheChecksColours()
    {
        QFETCH(Layout, layout);
        QFETCH(int, padding);
        QFETCH(QSize, size);
        const Planes planes = everyChroma(size);
        QImage shown;
        QVERIFY(CameraPreview::convert(frameOf(planes, layout, padding), shown));
        QCOMPARE(shown.size(), size);
        const QImage words = shown.convertToFormat(ImageUtils::pixelFormat);
        const int cw = (size.width() + 1) / 2;
        int largest = 0;
        QString worst;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const int chroma = y / 2 * cw + x / 2;
                const int luma = std::uint8_t(planes.y[y * size.width() + x]);
                const int u = std::uint8_t(planes.u[chroma]);
                const int v = std::uint8_t(planes.v[chroma]);
                const std::uint32_t want = ImageUtils::yuv2rgb(luma, u, v);
                const std::uint32_t got = reinterpret_cast<const std::uint32_t *>(words.constScanLine(y))[x];
                for (int shift : {0, 8, 16}) {
                    const int off = std::abs(int(want >> shift & 0xFF) - int(got >> shift & 0xFF));
                    if (off > largest) {
                        largest = off;
                        worst = QStringLiteral("%1 levels at y %2 u %3 v %4").arg(off).arg(luma).arg(u).arg(v);
                    }
                }
            }
        QVERIFY2(largest <= 1, qPrintable(worst));
    }

    void camerasTurnAndMirror_data()
    {
        QTest::addColumn<CameraDescriptor>("camera");
        QTest::addColumn<Layout>("layout");
        for (int orientation : {0, 90, 180, 270}) {
            const QByteArray turn = QByteArray::number(orientation);
            QTest::newRow("back, " + turn) << cameraOf(LensDirection::Back, orientation) << Layout::Nv21;
            QTest::newRow("front, " + turn) << cameraOf(LensDirection::Front, orientation) << Layout::Nv21;
        }
        QTest::newRow("external, as a back camera") << cameraOf(LensDirection::External, 90) << Layout::I420;
        QTest::newRow("front, BGRA") << cameraOf(LensDirection::Front, 90) << Layout::Bgra;
    }

    // The preview shows what the checks read, turned clockwise by the sensor's orientation; a front camera's is then
    // mirrored left to right. Quarters of four colours tell every turn and mirror apart.
    void camerasTurnAndMirror()
    {
        QFETCH(CameraDescriptor, camera);
        QFETCH(Layout, layout);
        const QImage readout = quarters({64, 48});
        const QImage expected = seenFrom(readout, camera);
        QImage shown;
        QImage scratch;
        QVERIFY(CameraPreview::present(frameOf(readout, layout, 8), camera, shown, scratch));
        QCOMPARE(shown.size(), expected.size());
        QVERIFY2(largestDifference(shown, expected) <= 40,
                 qPrintable(QString::number(largestDifference(shown, expected))));
        // Away from the quarters' edges, where chroma is shared, the colours are the frame's own.
        const QImage inner = shown.copy(QRect(QPoint(2, 2), shown.size() - QSize(4, 4)));
        QVERIFY(largestDifference(inner, expected.copy(QRect(QPoint(2, 2), shown.size() - QSize(4, 4)))) <= 12);
    }

    void drawnPictureIsTheCustomersView_data()
    {
        QTest::addColumn<CameraDescriptor>("camera");
        QTest::newRow("desktop webcam") << cameraOf(LensDirection::External, 0);
        QTest::newRow("phone's back camera") << cameraOf(LensDirection::Back, 90);
        QTest::newRow("phone's front camera") << cameraOf(LensDirection::Front, 270);
        QTest::newRow("desktop's front camera") << cameraOf(LensDirection::Front, 0);
    }

    // What the scene graph draws: the window the frame's upright size, so that it shows whole, pixel for pixel.
    void drawnPictureIsTheCustomersView()
    {
        QFETCH(CameraDescriptor, camera);
        const QImage readout = quarters({96, 64});
        const QImage expected = seenFrom(readout, camera);
        PreviewWindow window(camera, frameOf(readout, Layout::Nv21, 16), expected.size());
        QVERIFY(window.show());
        const QImage drawn = window.drawn();
        QCOMPARE(drawn.size(), expected.size());
        const QImage inner = drawn.copy(QRect(QPoint(3, 3), drawn.size() - QSize(6, 6)));
        const QImage wanted = expected.copy(QRect(QPoint(3, 3), drawn.size() - QSize(6, 6)));
        QVERIFY2(largestDifference(inner, wanted) <= 12, qPrintable(QString::number(largestDifference(inner, wanted))));
    }

    void graphicsProcessorDrawsTheProcessorsPicture_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<int>("padding");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<CameraDescriptor>("camera");
        QTest::addColumn<QSize>("windowSize"); // empty: the picture's upright size, pixel for pixel
        QTest::addColumn<bool>("shaderReads");
        const std::pair<Layout, QByteArray> layouts[] = {
            {Layout::I420, "I420"}, {Layout::Nv12, "NV12"}, {Layout::Nv21, "NV21"}};
        for (const auto &[layout, name] : layouts) {
            for (int orientation : {0, 90, 180, 270}) {
                const QByteArray turn = ", " + QByteArray::number(orientation);
                QTest::newRow(name + ", back" + turn)
                    << layout << 24 << 4 << cameraOf(LensDirection::Back, orientation) << QSize() << true;
                QTest::newRow(name + ", front" + turn)
                    << layout << 24 << 4 << cameraOf(LensDirection::Front, orientation) << QSize() << true;
            }
            // Scaled to cover a window of another shape, cut on one side.
            QTest::newRow(name + ", back, 90, covering")
                << layout << 0 << 4 << cameraOf(LensDirection::Back, 90) << QSize(50, 90) << true;
            QTest::newRow(name + ", front, 270, covering")
                << layout << 0 << 4 << cameraOf(LensDirection::Front, 270) << QSize(120, 40) << true;
        }
        // What the shader does not read is converted here under every renderer.
        for (const auto &[layout, name] : layouts)
            QTest::newRow(name + ", rows from odd bytes")
                << layout << 13 << 1 << cameraOf(LensDirection::Front, 90) << QSize() << false;
        QTest::newRow("interleaved, planes apart")
            << Layout::SeparateInterleaved << 16 << 4 << cameraOf(LensDirection::Back, 90) << QSize() << false;
        QTest::newRow("BGRA") << Layout::Bgra << 12 << 4 << cameraOf(LensDirection::Front, 270) << QSize() << false;
    }

    // Under a graphics API the shader converts, turns and mirrors the frames it reads; what it draws differs by a level
    // at most, on every pixel of an odd-sized frame, from the same frame converted here first and drawn by the same
    // renderer as a picture. The software renderer converts every frame here.
    void graphicsProcessorDrawsTheProcessorsPicture()
    {
        QFETCH(Layout, layout);
        QFETCH(int, padding);
        QFETCH(int, alignment);
        QFETCH(CameraDescriptor, camera);
        QFETCH(QSize, windowSize);
        QFETCH(bool, shaderReads);
        const QSize size(63, 37);
        const CameraFrame frame = layout == Layout::Bgra ? frameOf(quarters(size), layout, padding)
                                                         : frameOf(ramps(size), layout, padding, alignment);
        QImage readout;
        QVERIFY(CameraPreview::convert(frame, readout));
        if (windowSize.isEmpty())
            windowSize = camera.sensorOrientation % 180 == 0 ? size : size.transposed();
        PreviewWindow shader(camera, frame, windowSize);
        PreviewWindow processor(camera, frameOf(readout, Layout::Bgra, 0), windowSize);
        QVERIFY(shader.show());
        QVERIFY(processor.show());
        QCOMPARE(shader.preview().convertsOnGpu(), shader.onGraphicsApi() && shaderReads);
        QVERIFY(!processor.preview().convertsOnGpu());
        const QImage drawn = shader.drawn();
        const QImage wanted = processor.drawn();
        QCOMPARE(drawn.size(), windowSize);
        QCOMPARE(wanted.size(), windowSize);
        QVERIFY2(largestDifference(drawn, wanted) <= 1, qPrintable(QString::number(largestDifference(drawn, wanted))));
    }

    // The picture is written in place frame after frame, as long as nothing else holds it.
    void picturesAreReused()
    {
        const QImage picture = quarters({64, 48});
        QImage shown;
        QVERIFY(CameraPreview::convert(frameOf(picture, Layout::Nv21, 0), shown));
        const uchar *pixels = shown.constBits();
        QVERIFY(CameraPreview::convert(frameOf(picture, Layout::I420, 0), shown));
        QCOMPARE(shown.constBits(), pixels);
        // A picture still shared (by a texture) is left as it was.
        const QImage held = shown;
        QVERIFY(CameraPreview::convert(frameOf(quarters({64, 48}).mirrored(true, false), Layout::I420, 0), shown));
        QVERIFY(largestDifference(held, shown) > 100);
    }

    void framesWithoutAPictureAreRefused_data()
    {
        QTest::addColumn<int>("damage");
        QTest::newRow("luma short") << 0;
        QTest::newRow("chroma short") << 1;
        QTest::newRow("pixel strides differ") << 2;
        QTest::newRow("unknown format") << 3;
        QTest::newRow("no planes") << 4;
        // The checks read V with the U plane's strides.
        QTest::newRow("chroma row strides differ") << 5;
    }

    void framesWithoutAPictureAreRefused()
    {
        QFETCH(int, damage);
        CameraFrame frame = frameOf(quarters({64, 48}), Layout::I420, 0);
        switch (damage) {
        case 0:
            frame.planes[0].bytes.chop(1);
            break;
        case 1:
            frame.planes[2].bytes.chop(1);
            break;
        case 2:
            frame.planes[1].bytesPerPixel = 2;
            break;
        case 3:
            frame.format = FrameFormatGroup::Unknown;
            break;
        case 4:
            frame.planes.clear();
            break;
        case 5:
            frame = frameOf(quarters({64, 48}), Layout::I420, 8);
            frame.planes[2].bytesPerRow -= 4;
            break;
        }
        QImage shown;
        QVERIFY(!CameraPreview::convert(frame, shown));
    }

    void coverCutsTheOverhang_data()
    {
        QTest::addColumn<QSizeF>("frame");
        QTest::addColumn<QSizeF>("item");
        QTest::addColumn<QRectF>("shown");
        QTest::newRow("landscape frame, portrait screen")
            << QSizeF(1280, 720) << QSizeF(375, 812) << QRectF(473.74, 0, 332.51, 720);
        QTest::newRow("same shape") << QSizeF(640, 480) << QSizeF(320, 240) << QRectF(0, 0, 640, 480);
        QTest::newRow("wider item") << QSizeF(640, 480) << QSizeF(800, 300) << QRectF(0, 120, 640, 240);
        QTest::newRow("no frame yet") << QSizeF() << QSizeF(375, 812) << QRectF();
    }

    // The frame covers the whole item, centred: what sticks out on one side is cut off.
    void coverCutsTheOverhang()
    {
        QFETCH(QSizeF, frame);
        QFETCH(QSizeF, item);
        QFETCH(QRectF, shown);
        const QRectF got = CameraPreview::coverSource(frame, item);
        QVERIFY2(
            std::abs(got.x() - shown.x()) < 0.05 && std::abs(got.y() - shown.y()) < 0.05 &&
                std::abs(got.width() - shown.width()) < 0.05 && std::abs(got.height() - shown.height()) < 0.05,
            qPrintable(QStringLiteral("%1,%2 %3x%4").arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height())));
    }
};

QTEST_MAIN(CameraPreviewTest)
#include "tst_camera_preview.moc"
