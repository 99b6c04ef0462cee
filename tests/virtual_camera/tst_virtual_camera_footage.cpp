// The build's own footage, as the virtual camera delivers it, against the module's real checks with the default
// models (the real face detector, the stand-in classifiers): each document picture classifies as its side, each
// face video gives its verdicts all through its loop.

#include "identity_checks/ai_service/card_validation.h"
#include "identity_checks/ai_service/face_validation.h"
#include "identity_checks/ai_service/models/model_assets.h"
#include "identity_checks/callback/card_validation_callback.h"
#include "identity_checks/utils/image_utils.h"
#include "virtual_camera/video_footage.h"
#include "virtual_camera/virtual_camera_options.h"
#include "virtual_camera/virtual_camera_service.h"

#include "support/await_task.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTest>

#include <mutex>

using namespace ekyc;

namespace {

QString footage(const QString &name)
{
    return QDir(VirtualCameraOptions::footageDirectory()).filePath(name);
}

// Holds what takePicture reports apart from the image, which these tests don't look at.
struct Classified {
    CardValidationClass result;
    bool isValid;
};

// Keeps every reported result in order rather than the last one, so a test can also check that one
// detect call reports exactly once.
class RecordingCallback : public CardValidationCallBack {
public:
    void takePicture(const QImage &, CardValidationClass result, bool isValid) override
    {
        pictures.append({result, isValid});
    }
    QList<Classified> pictures;
};

// The capture screens' guide frame, MaskView(16, 210, width - 32, 228), and the liveness screen's,
// MaskView(0, 173, width, height - 346), on a screen of the given size in points.
SdkConfig documentScreen(QSizeF screen, ValidationStep step)
{
    // Only the width varies with the screen: 375 points gives a guide frame 343 wide, 414 gives
    // 382, both starting at x 16 and y 210.
    return {screen, {16, 210, screen.width() - 32, 228}, step, VirtualCameraService::cameras()[0], Platform::Ios};
}

SdkConfig livenessScreen(QSizeF screen, const CameraDescriptor &camera = VirtualCameraService::cameras()[0],
                         Platform platform = Platform::Ios)
{
    return {screen, {0, 173, screen.width(), screen.height() - 346}, ValidationStep::CARDBACK, camera, platform};
}

// The phone screens the footage is drawn for, from the smallest to the largest.
const QList<QSizeF> screens{{375, 667}, {375, 812}, {390, 844}, {414, 896}};

QString screenName(QSizeF screen)
{
    return QStringLiteral("%1 x %2").arg(screen.width()).arg(screen.height());
}

// The first frame a camera on this footage delivers.
CameraFrame firstFrame(const QString &file, int entry, ResolutionPreset preset, ChromaLayout layout, int padding)
{
    // The entry number picks both the footage slot and the camera to open, so it must be a valid
    // index in each and the two must be in the same order.
    VirtualCameraOptions options;
    options.footage[std::size_t(entry)] = file;
    options.layout = layout;
    options.rowPadding = padding;
    VirtualCameraService service(options);
    const std::unique_ptr<CameraHandle> camera = service.open(VirtualCameraService::cameras()[entry], preset, false);
    // The camera has to finish initializing before latestFrame is read. The handle is declared
    // after the service, so it is destroyed first on return.
    awaitTask(camera->initialize());
    return camera->latestFrame();
}

// Every step-th frame of a video's first `count`, decoded as fast as it goes, in the camera's layout.
QList<CameraFrame> everyNthFrame(const QString &file, const FrameLayout &layout, int step, int count)
{
    std::mutex mutex;
    QList<CameraFrame> frames;
    int seen = 0;
    VideoFootage video(
        file, layout,
        [&](CameraFrame frame) {
            const std::lock_guard lock(mutex);
            if (seen++ % step == 0 && frames.size() < count)
                frames.append(std::move(frame));
        },
        VideoFootage::Pacing::AsFastAsDecoded);
    video.start();
    const auto taken = [&] {
        const std::lock_guard lock(mutex);
        return frames.size();
    };
    const QDeadlineTimer deadline(20000);
    while (taken() < count && !deadline.hasExpired())
        QTest::qWait(10);
    return frames;
}

struct FaceVerdicts {
    QString detection;
    int facesInCrop = -1;
    QString liveness;
    double percent = 0; // the head's turn
};

// Both verdicts of FaceValidation on one frame of the config's camera.
FaceVerdicts verdictsOn(const CameraFrame &frame, const SdkConfig &config)
{
    FaceVerdicts verdicts;
    bool detected = false;
    bool judged = false;
    FaceValidation validation(
        config,
        [&](const std::vector<Detection> &inCrop, const QImage &, bool, const QString &name, const QString &,
            double percent) {
            if (detected)
                return;
            verdicts.detection = name;
            verdicts.facesInCrop = int(inCrop.size());
            verdicts.percent = percent;
            detected = true;
        },
        [&](bool, const QString &name, const QString &) {
            if (!judged)
                verdicts.liveness = name;
            judged = true;
        },
        model_assets::defaultModelDirectory());
    const QDeadlineTimer deadline(10000);
    while (!validation.isReady() && !deadline.hasExpired())
        QTest::qWait(5);
    validation.runDetect(frame);
    while (!judged && !deadline.hasExpired())
        QTest::qWait(5);
    return verdicts;
}

} // namespace

Q_DECLARE_METATYPE(CardValidationClass)
Q_DECLARE_METATYPE(ValidationStep)
Q_DECLARE_METATYPE(ChromaLayout)
Q_DECLARE_METATYPE(VirtualPhone)

class VirtualCameraFootageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each picture on each capture screen, in every layout: the crop of every screen must fall within the document,
    // and the colour conversion both ways must keep its mean inside its code colour's box.
    void documentPictures_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<ValidationStep>("step");
        QTest::addColumn<CardValidationClass>("result");
        QTest::addColumn<bool>("isValid");
        QTest::addColumn<ChromaLayout>("layout");
        using enum CardValidationClass;
        // A front or back shown at the wrong step is an invalid side, while the passport is
        // accepted at both steps. Six cases in three layouts make 18 rows, each run on four
        // screens.
        const struct {
            const char *picture;
            ValidationStep step;
            CardValidationClass result;
            bool isValid;
        } cases[] = {
            {"front.png", ValidationStep::CARDFRONT, valid_front_CCCD, true},
            {"front.png", ValidationStep::CARDBACK, invalid_SIDE, false},
            {"back.png", ValidationStep::CARDBACK, valid_back_CCCD, true},
            {"back.png", ValidationStep::CARDFRONT, invalid_SIDE, false},
            {"passport.png", ValidationStep::CARDFRONT, valid_PASSPORT, true},
            {"passport.png", ValidationStep::CARDBACK, valid_PASSPORT, true},
        };
        for (const auto &c : cases) {
            for (ChromaLayout layout : {ChromaLayout::I420, ChromaLayout::Nv12, ChromaLayout::Nv21}) {
                QTest::addRow("%s on the %s screen, %s", c.picture,
                              c.step == ValidationStep::CARDFRONT ? "front" : "back", qPrintable(layoutName(layout)))
                    << QString::fromLatin1(c.picture) << c.step << c.result << c.isValid << layout;
            }
        }
    }

    void documentPictures()
    {
        QFETCH(QString, picture);
        QFETCH(ValidationStep, step);
        QFETCH(CardValidationClass, result);
        QFETCH(bool, isValid);
        QFETCH(ChromaLayout, layout);
        // The frame is taken once and reused for every screen, so only the guide frame changes
        // between checks. The non-zero row padding makes this test cover padded rows, which the
        // video tests, with a padding of 0, do not.
        const CameraFrame frame = firstFrame(footage(picture), 0, ResolutionPreset::High, layout, 40);
        for (const QSizeF &screen : screens) {
            RecordingCallback callback;
            CardValidation validation(documentScreen(screen, step), callback, model_assets::defaultModelDirectory());
            // Loading is polled while events are processed; detect is called only once the models
            // are in.
            QTRY_VERIFY(validation.isLoaded());
            validation.detect(frame);
            // There is no wait after detect, so the result must be reported before it returns. The
            // size check also protects the index 0 below.
            QCOMPARE(callback.pictures.size(), 1);
            QVERIFY2(callback.pictures[0].result == result,
                     qPrintable(screenName(screen) + QStringLiteral(": ") + memberName(callback.pictures[0].result)));
            QCOMPARE(callback.pictures[0].isValid, isValid);
        }
    }

    // The default document footage shows the front, the back and the passport for three seconds each.
    void documentVideo()
    {
        const QList<CameraFrame> frames = everyNthFrame(footage(QStringLiteral("documents.mp4")),
                                                        FrameLayout({1280, 720}, ChromaLayout::Nv21, 0), 45, 6);
        QCOMPARE(frames.size(), 6);
        using enum CardValidationClass;
        const std::pair<ValidationStep, CardValidationClass> expected[] = {
            {ValidationStep::CARDFRONT, valid_front_CCCD}, {ValidationStep::CARDFRONT, valid_front_CCCD},
            {ValidationStep::CARDBACK, valid_back_CCCD},   {ValidationStep::CARDBACK, valid_back_CCCD},
            {ValidationStep::CARDFRONT, valid_PASSPORT},   {ValidationStep::CARDFRONT, valid_PASSPORT}};
        for (int i = 0; i < frames.size(); ++i) {
            RecordingCallback callback;
            CardValidation validation(documentScreen(screens[1], expected[i].first), callback,
                                      model_assets::defaultModelDirectory());
            QTRY_VERIFY(validation.isLoaded());
            validation.detect(frames[i]);
            QCOMPARE(callback.pictures.size(), 1);
            QVERIFY2(
                callback.pictures[0].result == expected[i].second,
                qPrintable(QStringLiteral("frame %1: %2").arg(i * 45).arg(memberName(callback.pictures[0].result))));
            QVERIFY(callback.pictures[0].isValid);
        }
    }

    // Each face video all through its loop (every fifteenth frame of its four seconds), on every phone screen.
    void faceVideos_data()
    {
        QTest::addColumn<QString>("video");
        QTest::addColumn<QString>("detection");
        QTest::addColumn<int>("facesInCrop");
        QTest::addColumn<QString>("liveness");
        // The distant face and the covered one pass detection and are turned down only by
        // liveness, while two faces are refused by both, so the verdicts need separate columns.
        QTest::newRow("one face filling the oval") << "face_fill.mp4"
                                                   << "VALID" << 1 << "VALID";
        QTest::newRow("a face too far away") << "face_small.mp4"
                                             << "VALID" << 1 << "SMALL_FACE";
        QTest::newRow("two faces") << "face_two.mp4"
                                   << "TWO_FACE" << 2 << "TWO_FACE";
        QTest::newRow("a cloth over the face") << "face_covered.mp4"
                                               << "VALID" << 1 << "COVER";
    }

    void faceVideos()
    {
        QFETCH(QString, video);
        QFETCH(QString, detection);
        QFETCH(int, facesInCrop);
        QFETCH(QString, liveness);
        const QList<CameraFrame> frames = everyNthFrame(
            footage(video),
            FrameLayout(VirtualCameraService::frameSize(ResolutionPreset::Medium), ChromaLayout::Nv21, 0), 15, 8);
        QCOMPARE(frames.size(), 8);
        for (const QSizeF &screen : screens) {
            for (int i = 0; i < frames.size(); ++i) {
                const FaceVerdicts verdicts = verdictsOn(frames[i], livenessScreen(screen));
                const QString where = QStringLiteral("%1, frame %2: ").arg(screenName(screen)).arg(i * 15);
                QVERIFY2(verdicts.detection == detection, qPrintable(where + verdicts.detection));
                QVERIFY2(verdicts.facesInCrop == facesInCrop,
                         qPrintable(where + QString::number(verdicts.facesInCrop)));
                QVERIFY2(verdicts.liveness == liveness, qPrintable(where + verdicts.liveness));
            }
        }
    }

    // The turning face, as the front camera of a desktop and of a portrait phone delivers it, against the liveness
    // screen's rule: while recording, a head turned past 25 to the minus side answers "turn left" and the screen asks
    // to turn right; past 25 to the plus side answers that and it asks to hold still. The footage turns to the
    // person's left a quarter into its loop and to their right three quarters in, upright at the start and halfway.
    void headTurnFollowsThePrompts_data()
    {
        QTest::addColumn<VirtualPhone>("phone");
        QTest::newRow("desktop") << VirtualPhone::Off;
        QTest::newRow("portrait phone") << VirtualPhone::Portrait;
    }

    void headTurnFollowsThePrompts()
    {
        QFETCH(VirtualPhone, phone);
        constexpr double turned = 25;
        const CameraDescriptor camera = VirtualCameraService::cameras(phone)[1];
        const Platform platform = phone == VirtualPhone::Portrait ? Platform::Android : Platform::Desktop;
        const FrameLayout layout(VirtualCameraService::frameSize(ResolutionPreset::Medium), ChromaLayout::Nv21,
                                 phone == VirtualPhone::Portrait ? 64 : 0, camera.sensorOrientation);
        const QList<CameraFrame> frames = everyNthFrame(footage(QStringLiteral("face_turning.mp4")), layout, 30, 4);
        QCOMPARE(frames.size(), 4);
        for (const QSizeF &screen : screens) {
            QList<double> percents;
            for (const CameraFrame &frame : frames) {
                const FaceVerdicts verdicts = verdictsOn(frame, livenessScreen(screen, camera, platform));
                QVERIFY2(verdicts.detection == u"VALID",
                         qPrintable(screenName(screen) + QStringLiteral(": ") + verdicts.detection));
                percents.append(verdicts.percent);
            }
            const QString seen =
                screenName(screen) +
                QStringLiteral(": %1, %2, %3, %4").arg(percents[0]).arg(percents[1]).arg(percents[2]).arg(percents[3]);
            QVERIFY2(std::abs(percents[0]) < turned && std::abs(percents[2]) < turned, qPrintable(seen));
            QVERIFY2(percents[1] < -turned, qPrintable(seen));
            QVERIFY2(percents[3] > turned, qPrintable(seen));
        }
    }
};

// No window is needed, but the waits above rely on the event loop of the core application this
// macro creates.
QTEST_GUILESS_MAIN(VirtualCameraFootageTest)
#include "tst_virtual_camera_footage.moc"
