#include "identity_checks/utils/image_utils.h"
#include "virtual_camera/gstreamer_pipeline.h"
#include "virtual_camera/latest_frame_mailbox.h"
#include "virtual_camera/mp4_recorder.h"
#include "virtual_camera/picture_footage.h"
#include "virtual_camera/virtual_camera_handle.h"
#include "virtual_camera/virtual_camera_service.h"

#include "support/await_task.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <set>

using namespace ekyc;

namespace {

using namespace std::chrono_literals;

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage grey(int level, QSize size = {64, 64})
{
    return filled(size, QColor(level, level, level));
}

// Four quadrants of known colours, for reading pixel values back.
const QList<QColor> quadrantColours{QColor(200, 40, 40), QColor(40, 180, 60), QColor(50, 70, 210),
                                    QColor(128, 128, 128)};

QImage quadrants(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    for (int i = 0; i < 4; ++i)
        painter.fillRect(QRect((i % 2) * w, (i / 2) * h, w, h), quadrantColours[i]);
    return image;
}

QPoint quadrantCentre(QSize size, int quadrant)
{
    return {(quadrant % 2) * size.width() / 2 + size.width() / 4,
            (quadrant / 2) * size.height() / 2 + size.height() / 4};
}

// Full-range BT.601, the inverse of the module's conversion.
struct Yuv {
    double y;
    double u;
    double v;
};

Yuv yuvOf(QColor c)
{
    return {0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue(),
            128 - 0.168736 * c.red() - 0.331264 * c.green() + 0.5 * c.blue(),
            128 + 0.5 * c.red() - 0.418688 * c.green() - 0.081312 * c.blue()};
}

int sample(const FramePlane &plane, int x, int y)
{
    return quint8(plane.bytes.at(qsizetype(y) * plane.bytesPerRow + qsizetype(x) * plane.bytesPerPixel.value_or(1)));
}

int lumaAt(const CameraFrame &frame, QPoint at)
{
    return sample(frame.planes[0], at.x(), at.y());
}

int centreLuma(const CameraFrame &frame)
{
    return lumaAt(frame, {frame.width / 2, frame.height / 2});
}

QString save(const QTemporaryDir &dir, const QString &name, const QImage &image)
{
    const QString path = dir.filePath(name);
    if (!image.save(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

VirtualCameraOptions optionsWith(const QString &footage0, ChromaLayout layout = ChromaLayout::Nv21, int padding = 0)
{
    VirtualCameraOptions options;
    options.footage[0] = footage0;
    options.layout = layout;
    options.rowPadding = padding;
    return options;
}

std::unique_ptr<VirtualCameraHandle> openEntry0(VirtualCameraService &service,
                                                ResolutionPreset preset = ResolutionPreset::High)
{
    std::unique_ptr<CameraHandle> opened = service.open(VirtualCameraService::cameras()[0], preset, false);
    return std::unique_ptr<VirtualCameraHandle>(static_cast<VirtualCameraHandle *>(opened.release()));
}

// The threads of this process.
std::set<QString> threads()
{
    const QStringList ids = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return {ids.begin(), ids.end()};
}

bool noThreadBeyond(const std::set<QString> &baseline)
{
    const std::set<QString> now = threads();
    return std::includes(baseline.begin(), baseline.end(), now.begin(), now.end());
}

// A video written with the recorder: frame i is grey at 30 + 15 i, with a white bar down its left edge.
QString greyRamp(const QTemporaryDir &dir, int frames)
{
    const QString file = dir.filePath(QStringLiteral("ramp.mp4"));
    const FrameLayout layout(QSize(1280, 720), ChromaLayout::I420, 0);
    Mp4Recorder recorder(file, layout.size(), Mp4Recorder::Backlog::Wait);
    for (int i = 0; i < frames; ++i) {
        QImage picture = grey(30 + 15 * i, layout.size());
        QPainter(&picture).fillRect(0, 0, 140, 720, Qt::white);
        recorder.push(layout.frameOver(layout.bufferFromImage(picture)), i * 33'333'333ns);
    }
    awaitTask(recorder.finish());
    return file;
}

// A second of the quadrants, written once.
QString quadrantVideo(const QTemporaryDir &dir)
{
    const QString file = dir.filePath(QStringLiteral("quadrants.mp4"));
    if (QFile::exists(file))
        return file;
    const FrameLayout layout(QSize(1280, 720), ChromaLayout::I420, 0);
    Mp4Recorder recorder(file, layout.size(), Mp4Recorder::Backlog::Wait);
    const CameraFrame frame = layout.frameOver(layout.bufferFromImage(quadrants(layout.size())));
    for (int i = 0; i < 30; ++i)
        recorder.push(frame, i * 33'333'333ns);
    awaitTask(recorder.finish());
    return file;
}

struct Decoded {
    int frames = 0;
    CameraFrame first;
};

// An MP4 file's H.264 track decoded to its end: qtdemux reads only MP4 (and QuickTime), and the caps admit only
// H.264 to the decoder.
Decoded decodeMp4H264(const QString &file)
{
    Pipeline pipeline(QStringLiteral("filesrc name=file ! qtdemux ! video/x-h264 ! h264parse ! openh264dec ! "
                                     "videoconvert ! video/x-raw,format=I420 ! appsink name=frames sync=false"));
    g_object_set(pipeline.element("file"), "location", file.toUtf8().constData(), nullptr);
    pipeline.play();
    Decoded decoded;
    auto *sink = GST_APP_SINK(pipeline.element("frames"));
    while (GstSample *sample = gst_app_sink_try_pull_sample(sink, 10 * GST_SECOND)) {
        if (decoded.frames++ == 0) {
            GstVideoInfo info;
            gst_video_info_from_caps(&info, gst_sample_get_caps(sample));
            GstMapInfo map;
            GstBuffer *buffer = gst_sample_get_buffer(sample);
            gst_buffer_map(buffer, &map, GST_MAP_READ);
            const int w = GST_VIDEO_INFO_WIDTH(&info);
            const int h = GST_VIDEO_INFO_HEIGHT(&info);
            const QByteArray bytes(reinterpret_cast<const char *>(map.data), qsizetype(map.size));
            const int lumaStride = GST_VIDEO_INFO_PLANE_STRIDE(&info, 0);
            const int chromaStride = GST_VIDEO_INFO_PLANE_STRIDE(&info, 1);
            decoded.first = {
                FrameFormatGroup::Yuv420,
                w,
                h,
                {FramePlane{bytes.mid(0, qsizetype(GST_VIDEO_INFO_PLANE_OFFSET(&info, 1))), lumaStride, 1, w, h},
                 FramePlane{bytes.mid(qsizetype(GST_VIDEO_INFO_PLANE_OFFSET(&info, 1))), chromaStride, 1, w / 2, h / 2},
                 FramePlane{bytes.mid(qsizetype(GST_VIDEO_INFO_PLANE_OFFSET(&info, 2))), chromaStride, 1, w / 2,
                            h / 2}}};
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
    }
    return decoded;
}

} // namespace

Q_DECLARE_METATYPE(ChromaLayout)
Q_DECLARE_METATYPE(VirtualPhone)
Q_DECLARE_METATYPE(ResolutionPreset)

class VirtualCameraTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // GLib starts one helper thread for its shared thread pool the first time a pipeline runs and keeps it for
        // the life of the process; the thread checks start from a process that has run one.
        VirtualCameraService service(optionsWith(save(m_dir, QStringLiteral("warm.png"), grey(90))));
        const auto camera = openEntry0(service);
        awaitTask(camera->initialize());
    }

    void listsTheTwoEntries()
    {
        VirtualCameraService service;
        const QList<CameraDescriptor> cameras = awaitTask(service.availableCameras());
        QCOMPARE(cameras.size(), 2);
        QCOMPARE(cameras[0].name, QStringLiteral("Virtual camera for documents"));
        QCOMPARE(cameras[0].lensDirection, LensDirection::Back);
        QCOMPARE(cameras[0].sensorOrientation, 0);
        QCOMPARE(cameras[1].name, QStringLiteral("Virtual camera for the face"));
        QCOMPARE(cameras[1].lensDirection, LensDirection::Front);
        QCOMPARE(cameras[1].sensorOrientation, 0);
        QVERIFY_THROWS_EXCEPTION(CameraError, service.open({QStringLiteral("other"), LensDirection::Back, 0},
                                                           ResolutionPreset::High, false));
    }

    void operatorSettings_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("padding");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<ChromaLayout>("chroma");
        QTest::addColumn<int>("rowPadding");
        QTest::newRow("defaults") << ""
                                  << "" << true << ChromaLayout::Nv21 << 0;
        QTest::newRow("planar") << "i420"
                                << "0" << true << ChromaLayout::I420 << 0;
        QTest::newRow("interleaved, any case, padded") << "NV12"
                                                       << "40" << true << ChromaLayout::Nv12 << 40;
        QTest::newRow("largest padding") << "nv21"
                                         << "4096" << true << ChromaLayout::Nv21 << 4096;
        QTest::newRow("unknown layout") << "yuy2"
                                        << "" << false << ChromaLayout::Nv21 << 0;
        QTest::newRow("padding not a number") << ""
                                              << "wide" << false << ChromaLayout::Nv21 << 0;
        QTest::newRow("negative padding") << ""
                                          << "-1" << false << ChromaLayout::Nv21 << 0;
        QTest::newRow("padding too large") << ""
                                           << "4097" << false << ChromaLayout::Nv21 << 0;
    }

    void operatorSettings()
    {
        QFETCH(QString, layout);
        QFETCH(QString, padding);
        QFETCH(bool, accepted);
        QFETCH(ChromaLayout, chroma);
        QFETCH(int, rowPadding);
        const VirtualCameraSettings settings{QStringLiteral("/footage/a.mp4"), QString(), layout, padding, QString()};
        const VirtualCameraSettings::Result result = settings.options();
        QCOMPARE(result.options.has_value(), accepted);
        if (!accepted) {
            const QString named =
                layout.isEmpty() ? QStringLiteral("virtual-camera-padding") : QStringLiteral("virtual-camera-layout");
            QVERIFY2(result.error.startsWith(named), qPrintable(result.error));
            return;
        }
        QCOMPARE(result.options->layout, chroma);
        QCOMPARE(result.options->rowPadding, rowPadding);
        QCOMPARE(result.options->footage[0], QStringLiteral("/footage/a.mp4"));
        QCOMPARE(result.options->footage[1], VirtualCameraOptions::defaultFootage()[1]);
    }

    // The planes as a phone delivers them: rows 64-byte aligned plus the padding, each plane ending at its last
    // sample, interleaved chroma planes one byte apart in one buffer; and the values those of the footage, both as
    // YUV samples and through the module's own conversion back to colours. A video's are what its codec kept.
    void framesInEachLayout_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<ChromaLayout>("layout");
        QTest::addColumn<int>("padding");
        for (bool video : {false, true}) {
            for (ChromaLayout layout : {ChromaLayout::I420, ChromaLayout::Nv12, ChromaLayout::Nv21}) {
                for (int padding : {0, 40})
                    QTest::addRow("%s, %s, padding %d", video ? "video" : "picture", qPrintable(layoutName(layout)),
                                  padding)
                        << video << layout << padding;
            }
        }
    }

    void framesInEachLayout()
    {
        QFETCH(bool, video);
        QFETCH(ChromaLayout, layout);
        QFETCH(int, padding);
        const QSize size(1280, 720);
        const QString footage =
            video ? quadrantVideo(m_dir) : save(m_dir, QStringLiteral("quadrants.png"), quadrants(size));
        const int tolerance = video ? 4 : 2;
        VirtualCameraService service(optionsWith(footage, layout, padding));
        const auto camera = openEntry0(service);
        awaitTask(camera->initialize());
        QVERIFY(camera->isInitialized());
        QCOMPARE(camera->previewSize(), size);
        const CameraFrame frame = camera->latestFrame();
        QCOMPARE(frame.format, FrameFormatGroup::Yuv420);
        QCOMPARE(QSize(frame.width, frame.height), size);
        QCOMPARE(frame.planes.size(), 3);

        const bool planar = layout == ChromaLayout::I420;
        const int pixelStride = planar ? 1 : 2;
        const int lumaStride = 1280 + padding;
        const int chromaStride = (planar ? 640 : 1280) + padding;
        const FramePlane &y = frame.planes[0];
        const FramePlane &u = frame.planes[1];
        const FramePlane &v = frame.planes[2];
        QCOMPARE(y.bytesPerRow, lumaStride);
        QCOMPARE(y.bytes.size(), qsizetype(lumaStride) * 719 + 1280);
        for (const FramePlane *chroma : {&u, &v}) {
            QCOMPARE(chroma->bytesPerRow, chromaStride);
            QCOMPARE(chroma->bytesPerPixel, pixelStride);
            QCOMPARE(chroma->width, 640);
            QCOMPARE(chroma->height, 360);
            QCOMPARE(chroma->bytes.size(), qsizetype(chromaStride) * 359 + pixelStride * 639 + 1);
        }
        if (layout == ChromaLayout::Nv12)
            QCOMPARE(v.bytes.constData(), u.bytes.constData() + 1);
        if (layout == ChromaLayout::Nv21)
            QCOMPARE(u.bytes.constData(), v.bytes.constData() + 1);

        const QImage seen = ImageUtils::convertYUV420ToImage(frame);
        for (int q = 0; q < 4; ++q) {
            const QPoint at = quadrantCentre(size, q);
            const Yuv expected = yuvOf(quadrantColours[q]);
            QVERIFY(std::abs(lumaAt(frame, at) - expected.y) <= tolerance);
            QVERIFY(std::abs(sample(u, at.x() / 2, at.y() / 2) - expected.u) <= tolerance);
            QVERIFY(std::abs(sample(v, at.x() / 2, at.y() / 2) - expected.v) <= tolerance);
            const QColor colour = seen.pixelColor(at);
            const QColor wanted = quadrantColours[q];
            QVERIFY2(std::abs(colour.red() - wanted.red()) <= 2 * tolerance &&
                         std::abs(colour.green() - wanted.green()) <= 2 * tolerance &&
                         std::abs(colour.blue() - wanted.blue()) <= 2 * tolerance,
                     qPrintable(colour.name() + QStringLiteral(" for ") + wanted.name()));
        }
    }

    // A phone: what its cameras are told to be, and the layout its frames come in unless the operator names another.
    void phoneSetting_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("padding");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<VirtualPhone>("played");
        QTest::addColumn<int>("rowPadding");
        QTest::addColumn<QList<int>>("orientations");
        QTest::newRow("a desktop unless told") << ""
                                               << "" << true << VirtualPhone::Off << 0 << QList<int>{0, 0};
        QTest::newRow("off") << "OFF"
                             << "" << true << VirtualPhone::Off << 0 << QList<int>{0, 0};
        QTest::newRow("portrait") << "portrait"
                                  << "" << true << VirtualPhone::Portrait << 64 << QList<int>{90, 270};
        QTest::newRow("portrait, the operator's padding")
            << "Portrait"
            << "40" << true << VirtualPhone::Portrait << 40 << QList<int>{90, 270};
        QTest::newRow("a phone it cannot play") << "landscape"
                                                << "" << false << VirtualPhone::Off << 0 << QList<int>{};
    }

    void phoneSetting()
    {
        QFETCH(QString, phone);
        QFETCH(QString, padding);
        QFETCH(bool, accepted);
        QFETCH(VirtualPhone, played);
        QFETCH(int, rowPadding);
        QFETCH(QList<int>, orientations);
        const VirtualCameraSettings::Result result = VirtualCameraSettings{{}, {}, {}, padding, phone}.options();
        QCOMPARE(result.options.has_value(), accepted);
        if (!accepted) {
            QVERIFY2(result.error.startsWith(u"virtual-camera-phone"), qPrintable(result.error));
            return;
        }
        QCOMPARE(result.options->phone, played);
        QCOMPARE(result.options->layout, ChromaLayout::Nv21);
        QCOMPARE(result.options->rowPadding, rowPadding);
        VirtualCameraService service(*result.options);
        const QList<CameraDescriptor> cameras = awaitTask(service.availableCameras());
        QCOMPARE(cameras.size(), 2);
        QCOMPARE(cameras[0].lensDirection, LensDirection::Back);
        QCOMPARE(cameras[1].lensDirection, LensDirection::Front);
        QCOMPARE((QList<int>{cameras[0].sensorOrientation, cameras[1].sensorOrientation}), orientations);
    }

    // A portrait phone's sensors read the upright picture out along the phone's long side: each frame is the
    // preset's landscape size, V-first interleaved with padded rows, and turned clockwise by the camera's announced
    // orientation it is the footage as it fills the upright picture, neither turned another way nor mirrored.
    void phoneFramesComeAsItsSensorsReadThemOut_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<int>("entry");
        QTest::addColumn<ResolutionPreset>("preset");
        for (bool video : {false, true}) {
            QTest::addRow("%s, back", video ? "video" : "picture") << video << 0 << ResolutionPreset::High;
            QTest::addRow("%s, front", video ? "video" : "picture") << video << 1 << ResolutionPreset::Medium;
        }
    }

    void phoneFramesComeAsItsSensorsReadThemOut()
    {
        QFETCH(bool, video);
        QFETCH(int, entry);
        QFETCH(ResolutionPreset, preset);
        const QString footage =
            video ? quadrantVideo(m_dir) : save(m_dir, QStringLiteral("phone.png"), quadrants({1280, 720}));
        VirtualCameraOptions options =
            *VirtualCameraSettings{footage, footage, {}, {}, QStringLiteral("portrait")}.options().options;
        VirtualCameraService service(options);
        const CameraDescriptor camera = VirtualCameraService::cameras(VirtualPhone::Portrait)[entry];
        const std::unique_ptr<CameraHandle> handle = service.open(camera, preset, false);
        awaitTask(handle->initialize());
        const CameraFrame frame = handle->latestFrame();
        const QSize sensor = VirtualCameraService::frameSize(preset);
        QCOMPARE(QSize(frame.width, frame.height), sensor);
        QCOMPARE(handle->previewSize(), sensor);
        QCOMPARE(frame.planes[0].bytesPerRow, sensor.width() + 64);
        QCOMPARE(frame.planes[1].bytesPerPixel, 2);
        QCOMPARE(frame.planes[1].bytes.constData(), frame.planes[2].bytes.constData() + 1);

        const QImage upright =
            ImageUtils::rotateClockwise(ImageUtils::convertYUV420ToImage(frame), camera.sensorOrientation);
        QCOMPARE(upright.size(), sensor.transposed());
        // The upright picture is narrower than the footage, so it holds the middle of it, where the quadrants meet.
        const QImage expected = coverImage(quadrants({1280, 720}), upright.size());
        const int tolerance = video ? 8 : 4;
        for (int q = 0; q < 4; ++q) {
            const QPoint at = quadrantCentre(upright.size(), q);
            const QColor colour = upright.pixelColor(at);
            const QColor wanted = expected.pixelColor(at);
            QVERIFY2(std::abs(colour.red() - wanted.red()) <= tolerance &&
                         std::abs(colour.green() - wanted.green()) <= tolerance &&
                         std::abs(colour.blue() - wanted.blue()) <= tolerance,
                     qPrintable(QStringLiteral("quadrant %1: %2 for %3").arg(q).arg(colour.name(), wanted.name())));
        }
    }

    // Each preset's size, the picture scaled to cover it: at 640 x 480 the sides of a 16:9 picture are cut off.
    void presetsCoverTheirSize_data()
    {
        QTest::addColumn<ResolutionPreset>("preset");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("edgeShown");
        QTest::newRow("high") << ResolutionPreset::High << QSize(1280, 720) << true;
        QTest::newRow("medium") << ResolutionPreset::Medium << QSize(640, 480) << false;
    }

    void presetsCoverTheirSize()
    {
        QFETCH(ResolutionPreset, preset);
        QFETCH(QSize, size);
        QFETCH(bool, edgeShown);
        QImage picture = grey(100, QSize(1280, 720));
        QPainter(&picture).fillRect(0, 0, 140, 720, Qt::white);
        VirtualCameraService service(optionsWith(save(m_dir, QStringLiteral("edge.png"), picture)));
        const auto camera = openEntry0(service, preset);
        awaitTask(camera->initialize());
        QCOMPARE(camera->previewSize(), size);
        const CameraFrame &frame = camera->latestFrame();
        QCOMPARE(QSize(frame.width, frame.height), size);
        QCOMPARE(lumaAt(frame, {2, frame.height / 2}) > 200, edgeShown);
    }

    // A folder's pictures in the order of their names, round and round, never closer together than the rate.
    void picturesLoopInNameOrderAtTheirRate()
    {
        QTemporaryDir folder;
        save(folder, QStringLiteral("b.png"), grey(120));
        save(folder, QStringLiteral("a.png"), grey(60));
        save(folder, QStringLiteral("c.png"), grey(180));
        constexpr double rate = 50;
        std::mutex mutex;
        QList<std::pair<int, std::chrono::steady_clock::time_point>> seen;
        PictureFootage pictures(Footage::at(folder.path()).pictures, FrameLayout(QSize(64, 64), ChromaLayout::I420, 0),
                                rate, [&](CameraFrame frame) {
                                    const std::lock_guard lock(mutex);
                                    seen.append({centreLuma(frame), std::chrono::steady_clock::now()});
                                });
        pictures.start();
        const auto count = [&] {
            const std::lock_guard lock(mutex);
            return seen.size();
        };
        QTRY_VERIFY(count() >= 7);
        const std::lock_guard lock(mutex);
        const int order[] = {60, 120, 180, 60, 120, 180, 60};
        for (int i = 0; i < 7; ++i) {
            QVERIFY2(std::abs(seen[i].first - order[i]) <= 1, qPrintable(QString::number(seen[i].first)));
            if (i > 0)
                QVERIFY(seen[i].second - seen[i - 1].second >= std::chrono::nanoseconds(qint64(1e9 / rate)));
        }
    }

    // Played at its own rate, its sides cut off to cover 640 x 480, and from its start again at its end.
    void videoDecodedAndLooped()
    {
        constexpr int frames = 12;
        VirtualCameraService service(optionsWith(greyRamp(m_dir, frames)));
        const auto camera = openEntry0(service, ResolutionPreset::Medium);
        awaitTask(camera->initialize());
        QList<int> levels;
        bool edgeCut = true;
        camera->startImageStream([&](const CameraFrame &frame) {
            QCOMPARE(QSize(frame.width, frame.height), QSize(640, 480));
            levels.append(centreLuma(frame));
            edgeCut = edgeCut && lumaAt(frame, {2, 240}) < 200;
        });
        const auto restarts = [&levels] {
            int count = 0;
            for (qsizetype i = 1; i < levels.size(); ++i)
                count += levels[i] < levels[i - 1] - 60 ? 1 : 0;
            return count;
        };
        QTRY_VERIFY_WITH_TIMEOUT(restarts() >= 2, 20000);
        QVERIFY(edgeCut);
        // Every level of the ramp was seen: each frame decoded, none made up.
        for (int i = 0; i < frames; ++i) {
            const int level = 30 + 15 * i;
            QVERIFY2(std::any_of(levels.begin(), levels.end(),
                                 [level](int seenLevel) { return std::abs(seenLevel - level) <= 3; }),
                     qPrintable(QString::number(level)));
        }
    }

    // The recorder's file is an MP4 holding H.264 with every frame pushed, read back in the colours pushed, from
    // padded interleaved frames as the camera delivers them.
    void recorderWritesEveryFrame()
    {
        const QString file = m_dir.filePath(QStringLiteral("recorder.mp4"));
        const QSize size(640, 480);
        const FrameLayout layout(size, ChromaLayout::Nv21, 40);
        Mp4Recorder recorder(file, size, Mp4Recorder::Backlog::Wait);
        for (int i = 0; i < 45; ++i)
            recorder.push(layout.frameOver(layout.bufferFromImage(quadrants(size))), i * 33'333'333ns);
        QCOMPARE(awaitTask(recorder.finish()), file);
        QCOMPARE(recorder.droppedFrames(), quint64(0));
        const Decoded decoded = decodeMp4H264(file);
        QCOMPARE(decoded.frames, 45);
        const QImage seen = ImageUtils::convertYUV420ToImage(decoded.first);
        for (int q = 0; q < 4; ++q) {
            const QColor colour = seen.pixelColor(quadrantCentre(size, q));
            const QColor wanted = quadrantColours[q];
            QVERIFY2(std::abs(colour.red() - wanted.red()) <= 8 && std::abs(colour.green() - wanted.green()) <= 8 &&
                         std::abs(colour.blue() - wanted.blue()) <= 8,
                     qPrintable(colour.name() + QStringLiteral(" for ") + wanted.name()));
        }
    }

    void recordsTheFramesItDelivers()
    {
        VirtualCameraService service(optionsWith(save(m_dir, QStringLiteral("recorded.png"), quadrants({1280, 720}))));
        const auto camera = openEntry0(service, ResolutionPreset::Medium);
        awaitTask(camera->initialize());
        awaitTask(camera->prepareForVideoRecording());
        QVERIFY_THROWS_EXCEPTION(CameraError,
                                 awaitTask(camera->startVideoRecording(m_dir.filePath(QStringLiteral("none/x.mp4")))));
        QVERIFY(!camera->isRecordingVideo());
        const QString file = m_dir.filePath(QStringLiteral("camera.mp4"));
        QSignalSpy changes(camera.get(), &CameraHandle::changed);
        awaitTask(camera->startVideoRecording(file));
        QVERIFY(camera->isRecordingVideo());
        QCOMPARE(changes.size(), 1);
        QVERIFY_THROWS_EXCEPTION(CameraError, awaitTask(camera->startVideoRecording(file)));
        QSignalSpy frames(camera.get(), &CameraHandle::frameArrived);
        QTRY_VERIFY(frames.size() >= 30);
        const qsizetype delivered = frames.size();
        QCOMPARE(awaitTask(camera->stopVideoRecording()), file);
        QVERIFY(!camera->isRecordingVideo());
        QCOMPARE(changes.size(), 2);
        const Decoded decoded = decodeMp4H264(file);
        // Frames may arrive during the stop; none after it. The encoder keeps up, so few if any are dropped.
        QVERIFY2(decoded.frames >= 20 && decoded.frames <= delivered + 2, qPrintable(QString::number(decoded.frames)));
        QCOMPARE(QSize(decoded.first.width, decoded.first.height), QSize(640, 480));
        QVERIFY_THROWS_EXCEPTION(CameraError, awaitTask(camera->stopVideoRecording()));
    }

    void recordingNeedsItsElements()
    {
        VirtualCameraService service(optionsWith(save(m_dir, QStringLiteral("needs.png"), grey(80))));
        const auto camera = openEntry0(service);
        QVERIFY_THROWS_EXCEPTION(CameraError, awaitTask(camera->prepareForVideoRecording())); // not initialised
        awaitTask(camera->initialize());
        GstRegistry *registry = gst_registry_get();
        GstPluginFeature *encoder = gst_registry_lookup_feature(registry, "openh264enc");
        QVERIFY(encoder);
        gst_registry_remove_feature(registry, encoder);
        QString error;
        try {
            awaitTask(camera->prepareForVideoRecording());
        } catch (const CameraError &failure) {
            error = QString::fromUtf8(failure.what());
        }
        gst_registry_add_feature(registry, encoder);
        gst_object_unref(encoder);
        QVERIFY2(error.endsWith(QStringLiteral("openh264enc is missing")), qPrintable(error));
        awaitTask(camera->prepareForVideoRecording());
    }

    // Disposing stops the footage and any recording, whose file it removes, and leaves no thread behind; a stop
    // in progress fails. Disposing twice, and destroying a disposed camera, do nothing more.
    void disposeAbortsTheRecording_data()
    {
        QTest::addColumn<bool>("stopping");
        QTest::newRow("while recording") << false;
        QTest::newRow("while stopping") << true;
    }

    void disposeAbortsTheRecording()
    {
        QFETCH(bool, stopping);
        const std::set<QString> before = threads();
        VirtualCameraService service(optionsWith(save(m_dir, QStringLiteral("disposed.png"), grey(70))));
        auto camera = openEntry0(service);
        awaitTask(camera->initialize());
        const QString file = m_dir.filePath(QStringLiteral("aborted.mp4"));
        awaitTask(camera->startVideoRecording(file));
        QSignalSpy frames(camera.get(), &CameraHandle::frameArrived);
        QTRY_VERIFY(frames.size() >= 5);
        QVERIFY(QFile::exists(file));
        std::optional<QCoro::Task<QString>> stop;
        if (stopping)
            stop = camera->stopVideoRecording();
        camera->dispose();
        QVERIFY(!camera->isInitialized());
        QVERIFY(!camera->isRecordingVideo());
        QCOMPARE(camera->latestFrame().format, FrameFormatGroup::Unknown);
        QVERIFY(!QFile::exists(file));
        if (stop)
            QVERIFY_THROWS_EXCEPTION(CameraError, awaitTask(std::move(*stop)));
        QVERIFY_THROWS_EXCEPTION(CameraError, awaitTask(camera->initialize()));
        camera->dispose();
        const qsizetype delivered = frames.size();
        QTRY_VERIFY(noThreadBeyond(before));
        QCOMPARE(frames.size(), delivered);
        camera.reset();
    }

    void destroyingAHandleDisposesIt()
    {
        const std::set<QString> before = threads();
        VirtualCameraService service(optionsWith(save(m_dir, QStringLiteral("destroyed.png"), grey(75))));
        auto camera = openEntry0(service);
        awaitTask(camera->initialize());
        const QString file = m_dir.filePath(QStringLiteral("destroyed.mp4"));
        awaitTask(camera->startVideoRecording(file));
        camera.reset();
        QVERIFY(!QFile::exists(file));
        QTRY_VERIFY(noThreadBeyond(before));
    }

    void unusableFootageFailsInitialisation_data()
    {
        QTest::addColumn<QString>("footage");
        QTest::addColumn<QString>("reason");
        QTemporaryDir &dir = m_dir;
        QDir(dir.path()).mkpath(QStringLiteral("empty"));
        QFile garbagePicture(dir.filePath(QStringLiteral("garbage.png")));
        garbagePicture.open(QIODevice::WriteOnly);
        garbagePicture.write("not a picture");
        garbagePicture.close();
        QFile garbageVideo(dir.filePath(QStringLiteral("garbage.mp4")));
        garbageVideo.open(QIODevice::WriteOnly);
        garbageVideo.write(QByteArray(4096, 'x'));
        garbageVideo.close();
        QTest::newRow("no such file") << dir.filePath(QStringLiteral("none.mp4")) << "does not exist";
        QTest::newRow("a folder without pictures") << dir.filePath(QStringLiteral("empty")) << "holds no PNG or JPEG";
        QTest::newRow("a picture that does not decode") << garbagePicture.fileName() << "cannot be decoded";
        QTest::newRow("a video that does not decode") << garbageVideo.fileName() << "the video";
    }

    void unusableFootageFailsInitialisation()
    {
        QFETCH(QString, footage);
        QFETCH(QString, reason);
        VirtualCameraService service(optionsWith(footage));
        const auto camera = openEntry0(service);
        QString error;
        try {
            awaitTask(camera->initialize());
        } catch (const CameraError &failure) {
            error = QString::fromUtf8(failure.what());
        }
        QVERIFY2(error.contains(reason) && error.contains(footage), qPrintable(error));
        QVERIFY(!camera->isInitialized());
        QVERIFY_THROWS_EXCEPTION(CameraError, camera->startImageStream([](const CameraFrame &) {}));
    }

    // Offered frames replace the one waiting: however many come while the owner is busy, one delivery is queued
    // and it brings the newest.
    void mailboxKeepsOnlyTheNewest()
    {
        LatestFrameMailbox mailbox;
        QList<int> delivered;
        connect(&mailbox, &LatestFrameMailbox::frameReady, this,
                [&delivered](const CameraFrame &frame) { delivered.append(centreLuma(frame)); });
        const FrameLayout layout(QSize(64, 64), ChromaLayout::Nv21, 0);
        for (int level = 10; level <= 50; level += 10)
            mailbox.offer(layout.frameOver(layout.bufferFromImage(grey(level))));
        QCoreApplication::sendPostedEvents(&mailbox, QEvent::MetaCall);
        QCOMPARE(delivered.size(), 1);
        QVERIFY(std::abs(delivered[0] - 50) <= 1);
        QCOMPARE(mailbox.offeredCount(), quint64(5));
        QCOMPARE(mailbox.deliveredCount(), quint64(1));
        mailbox.offer(layout.frameOver(layout.bufferFromImage(grey(60))));
        mailbox.clear();
        QCoreApplication::sendPostedEvents(&mailbox, QEvent::MetaCall);
        QCOMPARE(delivered.size(), 1);
    }

    // A camera whose thread is held for several frames gets the newest one after, never the ones it missed.
    void heldThreadGetsTheNewestFrame()
    {
        QTemporaryDir folder;
        constexpr int pictures = 32;
        for (int i = 0; i < pictures; ++i)
            save(folder, QStringLiteral("%1.png").arg(i, 2, 10, QLatin1Char('0')), grey(8 * i));
        VirtualCameraService service(optionsWith(folder.path()));
        const auto camera = openEntry0(service, ResolutionPreset::Medium);
        awaitTask(camera->initialize());
        const quint64 offeredBefore = camera->offeredFrames();
        const QDeadlineTimer deadline(10000);
        while (camera->offeredFrames() < offeredBefore + 6 && !deadline.hasExpired())
            QThread::yieldCurrentThread(); // holding this thread: no event is handled
        const quint64 offeredWhileHeld = camera->offeredFrames();
        QVERIFY(offeredWhileHeld >= offeredBefore + 6);
        QSignalSpy frames(camera.get(), &CameraHandle::frameArrived);
        QVERIFY(frames.wait());
        // The newest frame offered while held is picture (offered - 1) mod 32; a queue would bring an older one.
        const int newest = int((offeredWhileHeld - 1) % pictures);
        const int picture = (centreLuma(camera->latestFrame()) + 4) / 8;
        QVERIFY2((picture - newest + pictures) % pictures < pictures / 2,
                 qPrintable(QStringLiteral("picture %1, newest %2").arg(picture).arg(newest)));
        QVERIFY(camera->deliveredFrames() < camera->offeredFrames() - 4);
    }

    // setFootage switches the entry's open cameras at once and later ones too; a path that cannot be footage is
    // refused and changes nothing.
    void footageChangesAtRunTime()
    {
        const QString dark = save(m_dir, QStringLiteral("dark.png"), grey(40));
        const QString bright = save(m_dir, QStringLiteral("bright.png"), grey(210));
        VirtualCameraOptions options = optionsWith(dark);
        options.footage[1] = dark;
        VirtualCameraService service(options);
        const auto documents = openEntry0(service);
        const std::unique_ptr<CameraHandle> face =
            service.open(VirtualCameraService::cameras()[1], ResolutionPreset::Medium, false);
        awaitTask(documents->initialize());
        awaitTask(face->initialize());
        QSignalSpy shown(&service.board(), &FootageBoard::footageShown);
        service.setFootage(0, bright);
        QCOMPARE(service.footage(0), bright);
        QVERIFY(shown.wait());
        QCOMPARE(shown.takeFirst().at(0).toInt(), 0);
        QVERIFY(std::abs(centreLuma(documents->latestFrame()) - 210) <= 1);
        QSignalSpy faceFrames(face.get(), &CameraHandle::frameArrived);
        QVERIFY(faceFrames.wait());
        QVERIFY(std::abs(centreLuma(face->latestFrame()) - 40) <= 1);
        QVERIFY_THROWS_EXCEPTION(CameraError, service.setFootage(0, m_dir.filePath(QStringLiteral("none.png"))));
        QCOMPARE(service.footage(0), bright);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, service.setFootage(2, bright));
        QVERIFY(shown.isEmpty()); // the face camera was not switched
        const auto later = openEntry0(service);
        awaitTask(later->initialize());
        QVERIFY(std::abs(centreLuma(later->latestFrame()) - 210) <= 1);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(VirtualCameraTest)
#include "tst_virtual_camera.moc"
