#include "identity_checks/ai_service/face_validation.h"
#include "identity_checks/ai_service/models/model_assets.h"
#include "identity_checks/utils/face_geometry.h"
#include "identity_checks/utils/image_utils.h"
#include "support/fixtures.h"
#include "support/frames.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace ekyc;

using namespace face_geometry;

namespace {

struct DetectionVerdict {
    int faces;
    QSize crop;
    bool isValid;
    QString name;
    QString enMessage;
    double percent;
};

struct LivenessVerdict {
    bool isValid;
    QString name;
    QString vnMessage;
};

// The liveness screen's guide frame on a 390 x 844 screen; on a 240 x 480 frame it cuts
// (9, 98, 222, 283).
SdkConfig livenessScreen(Platform platform)
{
    CameraDescriptor front{QStringLiteral("front"), LensDirection::Front, 90};
    return {QSizeF(390, 844), {0, 173, 390, 844 - 346}, ValidationStep::CARDFRONT, front, platform};
}

const QSize frameSize(240, 480);
const QRect centredFace(88, 220, 64, 120);
const QRect faceAboveTheGuide(88, 0, 64, 64);
const QRect smallCentredFace(104, 220, 32, 40);

// Records both verdict streams of one driver.
class Recorder {
public:
    explicit Recorder(Platform platform, const QString &modelDirectory = model_assets::standInModelDirectory())
        : validation(
              livenessScreen(platform),
              [this](const std::vector<Detection> &inCrop, const QImage &crop, bool isValid, const QString &name,
                     const QString &en, double percent) {
                  detections.append({int(inCrop.size()), crop.size(), isValid, name, en, percent});
              },
              [this](bool isValid, const QString &name, const QString &vn) {
                  liveness.append({isValid, name, vn});
              },
              modelDirectory)
    {
    }

    QList<DetectionVerdict> detections;
    QList<LivenessVerdict> liveness;
    FaceValidation validation;
};

CameraFrame frameOf(const QImage &upright, Platform platform)
{
    // Android frames come sideways from the sensor (orientation 90) and are turned upright.
    return test_frames::yuv420FromImage(platform == Platform::Android ? ImageUtils::rotateClockwise(upright, 270)
                                                                      : upright);
}

// The faces, and the liveness outcome's marker drawn for the guide frame's crop.
CameraFrame frameWith(const QList<QRect> &faces, int liveness = 0, Platform platform = Platform::Ios)
{
    return frameOf(fixtures::blobs(frameSize, faces, fixtures::Marker{liveness, QRect(9, 98, 222, 283)}), platform);
}

// Offers the frame until the driver takes it, as the camera keeps delivering frames; the driver
// drops frames while its models load and while a detection is in flight.
bool offerUntilTaken(FaceValidation &validation, const CameraFrame &frame)
{
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        validation.runDetect(frame);
        if (validation.isDetecting())
            return true;
        QTest::qWait(5);
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Platform)
Q_DECLARE_METATYPE(std::optional<std::vector<float>>)

class FaceValidationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void triangleArea_data()
    {
        QTest::addColumn<QList<double>>("points");
        QTest::addColumn<double>("area");
        QTest::newRow("right triangle") << QList<double>{0, 0, 1, 0, 0, 1} << 0.5;
        QTest::newRow("spread triangle") << QList<double>{0, 0, 4, 1, 1, 3} << 5.5;
    }

    void triangleArea()
    {
        QFETCH(QList<double>, points);
        QFETCH(double, area);
        QCOMPARE(_triangle_area(points[0], points[1], points[2], points[3], points[4], points[5]), area);
    }

    void computePercent_data()
    {
        QTest::addColumn<double>("t15");
        QTest::addColumn<double>("t04");
        QTest::addColumn<double>("ios");
        QTest::newRow("equal areas") << 2.0 << 2.0 << 0.0;
        QTest::newRow("T04 three times T15") << 1.0 << 3.0 << 83.333333;
        QTest::newRow("T15 zero") << 0.0 << 1.0 << 100.0;
        QTest::newRow("T04 zero") << 1.0 << 0.0 << -100.0;
    }

    void computePercent()
    {
        QFETCH(double, t15);
        QFETCH(double, t04);
        QFETCH(double, ios);
        QVERIFY(std::abs(_computePercent(t15, t04, Platform::Ios) - ios) < 1e-5);
        QVERIFY(std::abs(_computePercent(t15, t04, Platform::Android) + ios) < 1e-5);
        QVERIFY(std::isnan(_computePercent(0, 0, Platform::Ios)));
    }

    // Which way the head turns, from the keypoints of a face whose one side spreads three times as wide as the
    // other (eye and ear on one line, the mouth below the middle). Keypoints 0 and 4 are the right eye and ear, 1
    // and 5 the left ones; a reversed comparison of the two sides would turn every prompt the wrong way.
    void headTurnFollowsTheWiderSide_data()
    {
        QTest::addColumn<Platform>("platform");
        QTest::addColumn<QList<QPointF>>("keypoints");
        QTest::addColumn<double>("percent");
        const QList<QPointF> rightWide{{0.35, 0.4}, {0.6, 0.4}, {0.5, 0.55}, {0.5, 0.7}, {0.05, 0.4}, {0.7, 0.4}};
        // Its mirror image: each side's keypoints where the other side's were.
        const QList<QPointF> leftWide{{0.4, 0.4}, {0.65, 0.4}, {0.5, 0.55}, {0.5, 0.7}, {0.3, 0.4}, {0.95, 0.4}};
        QTest::newRow("right side wide") << Platform::Ios << rightWide << 83.333333;
        QTest::newRow("left side wide") << Platform::Ios << leftWide << -83.333333;
        QTest::newRow("right side wide, Android mirrors") << Platform::Android << rightWide << -83.333333;
        QTest::newRow("left side wide, Android mirrors") << Platform::Android << leftWide << 83.333333;
    }

    void headTurnFollowsTheWiderSide()
    {
        QFETCH(Platform, platform);
        QFETCH(QList<QPointF>, keypoints);
        QFETCH(double, percent);
        Detection face{0.9, 0.1, 0.1, 0.8, 0.8, {}};
        for (std::size_t k = 0; k < face.landmarks.size(); ++k)
            face.landmarks[k] = {keypoints[qsizetype(k)].x(), keypoints[qsizetype(k)].y()};
        const double turn = headTurnPercent(face, platform);
        QVERIFY2(std::abs(turn - percent) < 1e-5, qPrintable(QString::number(turn)));
    }

    // The verdict a liveness run's scores give the one face in the guide frame. A run whose scores are not all
    // numbers failed, however it failed, and must not enable recording.
    void livenessVerdict_data()
    {
        QTest::addColumn<std::optional<std::vector<float>>>("scores");
        QTest::addColumn<int>("wholeFrameFaces");
        QTest::addColumn<QString>("verdict");
        constexpr float nan = std::numeric_limits<float>::quiet_NaN();
        constexpr float inf = std::numeric_limits<float>::infinity();
        using Scores = std::optional<std::vector<float>>;
        QTest::newRow("highest score first") << Scores({0.9f, 0.1f, 0, 0, 0}) << 1 << "VALID";
        QTest::newRow("highest score second") << Scores({0.1f, 0.9f, 0, 0, 0}) << 1 << "HAND";
        QTest::newRow("no scores") << Scores() << 1 << "NO_FACE";
        QTest::newRow("no scores, a second face outside the guide frame") << Scores() << 2 << "TWO_FACE";
        QTest::newRow("not a number first") << Scores({nan, 0.1f, 0, 0, 0}) << 1 << "NO_FACE";
        QTest::newRow("all not a number") << Scores({nan, nan, nan, nan, nan}) << 1 << "NO_FACE";
        QTest::newRow("not a number beside a high score") << Scores({0.9f, nan, 0, 0, 0}) << 1 << "NO_FACE";
        QTest::newRow("infinity") << Scores({0.1f, inf, 0, 0, 0}) << 1 << "NO_FACE";
        QTest::newRow("minus infinity") << Scores({0.9f, -inf, 0, 0, 0}) << 1 << "NO_FACE";
    }

    void livenessVerdict()
    {
        QFETCH(std::optional<std::vector<float>>, scores);
        QFETCH(int, wholeFrameFaces);
        QFETCH(QString, verdict);
        const Detection face{0.9, 0.1, 0.1, 0.8, 0.8, {}};
        const std::vector<Detection> whole(std::size_t(wholeFrameFaces), face);
        QCOMPARE(name(::livenessVerdict(whole, {face}, scores)), verdict);
    }

    void verdicts_data()
    {
        QTest::addColumn<Platform>("platform");
        QTest::addColumn<QList<QRect>>("faces");
        QTest::addColumn<int>("ground");
        QTest::addColumn<QString>("detection");
        QTest::addColumn<int>("facesInCrop");
        QTest::addColumn<QString>("liveness");
        QTest::addColumn<QString>("livenessText");
        QTest::newRow("one face in the guide frame")
            << Platform::Ios << QList<QRect>{centredFace} << 0 << "VALID" << 1 << "VALID"
            << "Khuôn mặt hợp lệ";
        QTest::newRow("one face, Android frame turned upright")
            << Platform::Android << QList<QRect>{centredFace} << 0 << "VALID" << 1 << "VALID"
            << "Khuôn mặt hợp lệ";
        QTest::newRow("a hand over the face")
            << Platform::Ios << QList<QRect>{centredFace} << 1 << "VALID" << 1 << "HAND"
            << "Đảm bảo khuôn mặt không bị che khuất ";
        // The crop still holds one face, so the liveness model is asked and answers.
        QTest::newRow("a second face outside the guide frame")
            << Platform::Ios << QList<QRect>{centredFace, faceAboveTheGuide} << 0 << "TWO_FACE" << 1 << "VALID"
            << "Khuôn mặt hợp lệ";
        QTest::newRow("the only face is outside the guide frame")
            << Platform::Ios << QList<QRect>{faceAboveTheGuide} << 0 << "NO_FACE" << 0 << "NO_FACE"
            << "Không xác định được khuôn mặt";
        QTest::newRow("nobody") << Platform::Ios << QList<QRect>{} << 0 << "NO_FACE" << 0 << "NO_FACE"
                                << "Không xác định được khuôn mặt";
        QTest::newRow("a face too far away")
            << Platform::Ios << QList<QRect>{smallCentredFace} << 0 << "VALID" << 1 << "SMALL_FACE"
            << "Đưa mặt lại gần khung chụp";
    }

    void verdicts()
    {
        QFETCH(Platform, platform);
        QFETCH(QList<QRect>, faces);
        QFETCH(int, ground);
        QFETCH(QString, detection);
        QFETCH(int, facesInCrop);
        QFETCH(QString, liveness);
        QFETCH(QString, livenessText);
        Recorder recorder(platform);
        QTRY_VERIFY(recorder.validation.isReady());
        QVERIFY(offerUntilTaken(recorder.validation, frameWith(faces, ground, platform)));
        QTRY_COMPARE(recorder.liveness.size(), 1);
        QCOMPARE(recorder.detections.size(), 1);
        const DetectionVerdict &d = recorder.detections[0];
        QCOMPARE(d.name, detection);
        QCOMPARE(d.isValid, detection == QLatin1String("VALID"));
        QCOMPARE(d.faces, facesInCrop);
        QVERIFY(d.crop.isEmpty()); // no crop is made: the models read samples of the frame, the screen no picture
        QVERIFY2(std::abs(d.percent) < 1e-9, qPrintable(QString::number(d.percent))); // the stand-in faces look ahead
        QCOMPARE(recorder.liveness[0].name, liveness);
        QCOMPARE(recorder.liveness[0].vnMessage, livenessText);
        QCOMPARE(recorder.liveness[0].isValid, liveness == QLatin1String("VALID"));
        QVERIFY(!recorder.validation.isDetecting());
        QVERIFY(!recorder.validation.isRecognising());
    }

    // A real face in ordinary light, the public-domain portrait as the camera's frame, with the module's default
    // models (the real detector beside the stand-in classifiers): one valid face, and no patch, so VALID.
    void portraitInFullLightPassesTheLivenessChecks()
    {
        const QImage portrait(QStringLiteral(EKYC_PORTRAIT));
        QVERIFY(!portrait.isNull());
        Recorder recorder(Platform::Ios, model_assets::defaultModelDirectory());
        QTRY_VERIFY(recorder.validation.isReady());
        QVERIFY(offerUntilTaken(recorder.validation,
                                test_frames::yuv420FromImage(portrait.convertToFormat(ImageUtils::pixelFormat))));
        QTRY_COMPARE(recorder.liveness.size(), 1);
        QCOMPARE(recorder.detections[0].name, QStringLiteral("VALID"));
        QCOMPARE(recorder.liveness[0].name, QStringLiteral("VALID"));
        QVERIFY(recorder.liveness[0].isValid);
    }

    void framesOfferedWhileBusyAreDropped()
    {
        Recorder recorder(Platform::Ios);
        const CameraFrame one = frameWith({centredFace});
        QVERIFY(offerUntilTaken(recorder.validation, one));
        for (int i = 0; i < 5; ++i)
            recorder.validation.runDetect(frameWith({}));
        QTRY_COMPARE(recorder.detections.size(), 1);
        // Had the empty frames been queued, their verdicts would come before this one's.
        QVERIFY(offerUntilTaken(recorder.validation, frameWith({centredFace, faceAboveTheGuide})));
        QTRY_COMPARE(recorder.detections.size(), 2);
        QCOMPARE(recorder.detections[0].name, QStringLiteral("VALID"));
        QCOMPARE(recorder.detections[1].name, QStringLiteral("TWO_FACE"));
    }

    void unreadableFrameStillFreesTheDetector()
    {
        Recorder recorder(Platform::Ios);
        CameraFrame truncated = frameWith({centredFace});
        truncated.planes[0].bytes.chop(1);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Face detection failed: plane 0 holds")));
        QVERIFY(offerUntilTaken(recorder.validation, truncated));
        QTRY_VERIFY(!recorder.validation.isDetecting());
        QVERIFY(recorder.detections.isEmpty());
        QVERIFY(offerUntilTaken(recorder.validation, frameWith({centredFace})));
        QTRY_COMPARE(recorder.detections.size(), 1);
        QCOMPARE(recorder.detections[0].name, QStringLiteral("VALID"));
    }

    void missingDetectorModelDropsEveryFrame()
    {
        QTemporaryDir empty;
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Error while creating interpreter: ")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Error while creating interpreter: ")));
        Recorder recorder(Platform::Ios, empty.path());
        recorder.validation.runDetect(frameWith({centredFace}));
        QVERIFY(!recorder.validation.isDetecting());
    }

    void missingLivenessModelSendsNoRequest()
    {
        QTemporaryDir models;
        QVERIFY(QDir(models.path()).mkpath(QStringLiteral("models")));
        QVERIFY(QFile::copy(model_assets::path(model_assets::standInModelDirectory(), model_assets::faceDetection),
                            model_assets::path(models.path(), model_assets::faceDetection)));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Error while creating interpreter: ")));
        Recorder recorder(Platform::Ios, models.path());
        QVERIFY(offerUntilTaken(recorder.validation, frameWith({centredFace})));
        QTRY_COMPARE(recorder.detections.size(), 1);
        QCOMPARE(recorder.detections[0].name, QStringLiteral("VALID"));
        QVERIFY(!recorder.validation.isRecognising());
        QVERIFY(recorder.liveness.isEmpty());
    }
};

QTEST_GUILESS_MAIN(FaceValidationTest)
#include "tst_face_validation.moc"
