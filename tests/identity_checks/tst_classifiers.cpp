#include "identity_checks/ai_service/card_validation.h"
#include "identity_checks/ai_service/face_liveness.h"
#include "identity_checks/ai_service/face_validation.h"
#include "identity_checks/ai_service/models/model_assets.h"
#include "identity_checks/callback/on_card_validation_callback.h"
#include "identity_checks/utils/image_utils.h"
#include "identity_checks/utils/scores.h"
#include "support/fixtures.h"
#include "support/frames.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>

using namespace ekyc;

namespace {

struct Picture {
    QImage image;
    CardValidationClass result;
    bool isValid;
};

class RecordingCallback : public OnCardValidationCallback {
public:
    void takePicture(const QImage &image, CardValidationClass result, bool isValid) override
    {
        pictures.append({image, result, isValid});
    }
    QList<Picture> pictures;
};

SdkConfig documentScreen(ValidationStep step)
{
    // The document screens' guide frame on a 390 x 844 screen.
    return {QSizeF(390, 844), {16, 210, 358, 228}, step, {}, Platform::Ios};
}

QImage marked(CardValidationClass outcome)
{
    return fixtures::marked(QSize(120, 80), {int(outcome)});
}

const float notANumber = std::numeric_limits<float>::quiet_NaN();

} // namespace

Q_DECLARE_METATYPE(CardValidationClass)
Q_DECLARE_METATYPE(ValidationStep)

class ClassifiersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void getMaxIndex_data()
    {
        QTest::addColumn<QList<float>>("scores");
        QTest::addColumn<int>("index");
        QTest::newRow("the first of equal maxima") << QList<float>{0.2f, 0.4f, 0.4f, 0.0f} << 1;
        QTest::newRow("all not a number") << QList<float>{notANumber, notANumber, notANumber} << 0;
        QTest::newRow("not a number never wins") << QList<float>{0.1f, notANumber, 0.3f, notANumber} << 2;
        QTest::newRow("negative scores") << QList<float>{-3.0f, -1.0f, -2.0f} << 1;
    }

    void getMaxIndex()
    {
        QFETCH(QList<float>, scores);
        QFETCH(int, index);
        QCOMPARE(::getMaxIndex(std::span<const float>(scores.constData(), std::size_t(scores.size()))), index);
    }

    void documentOutcome_data()
    {
        QTest::addColumn<ValidationStep>("step");
        QTest::addColumn<CardValidationClass>("seen");
        QTest::addColumn<CardValidationClass>("result");
        QTest::addColumn<bool>("isValid");
        QTest::addColumn<QString>("screenText");
        using enum CardValidationClass;
        const auto front = ValidationStep::CARDFRONT;
        const auto back = ValidationStep::CARDBACK;
        QTest::newRow("front screen, front of a chip card")
            << front << valid_front_chip << valid_front_chip << true << "Mặt trước CCCD găn chíp hợp lệ";
        QTest::newRow("front screen, back of a CMND is the wrong side")
            << front << valid_back_CMND << invalid_SIDE << false << "Hãy sử dụng đúng mặt giấy tờ tùy thân";
        QTest::newRow("back screen, front of a CCCD is the wrong side")
            << back << valid_front_CCCD << invalid_SIDE << false << "Hãy sử dụng đúng mặt giấy tờ tùy thân";
        QTest::newRow("front screen, passport")
            << front << valid_PASSPORT << valid_PASSPORT << true << "Hộ chiếu hợp lệ";
        QTest::newRow("back screen, passport") << back << valid_PASSPORT << valid_PASSPORT << true << "Hộ chiếu hợp lệ";
        QTest::newRow("back screen, glare on a chip card's front keeps its outcome")
            << back << invalid_spotlight_CHIP_front << invalid_spotlight_CHIP_front << false
            << "Tránh để giấy tờ bị chói sáng hoặc che khuất thông tin";
        QTest::newRow("back screen, cut edge") << back << invalid_cut_edge_CMND_back << invalid_cut_edge_CMND_back
                                               << false << "Vui lòng đưa giấy tờ tùy thân vào khung";
        QTest::newRow("nothing in the frame")
            << front << invalid_background << invalid_background << false << "Vui lòng đưa giấy tờ tùy thân vào khung";
    }

    void documentOutcome()
    {
        QFETCH(ValidationStep, step);
        QFETCH(CardValidationClass, seen);
        QFETCH(CardValidationClass, result);
        QFETCH(bool, isValid);
        QFETCH(QString, screenText);
        RecordingCallback callback;
        CardValidation validation(documentScreen(step), callback, model_assets::defaultModelDirectory());
        QTRY_VERIFY(validation.isLoaded());
        validation.detectImage(marked(seen));
        QCOMPARE(callback.pictures.size(), 1);
        QCOMPARE(callback.pictures[0].result, result);
        QCOMPARE(callback.pictures[0].isValid, isValid);
        QCOMPARE(OnCardValidationCallback::getMessageFromCardValidationResult(result), screenText);
    }

    void libraryTexts()
    {
        using enum CardValidationClass;
        QCOMPARE(message(invalid_hand_cover_CMND_back),
                 QStringLiteral("Tránh để thẻ bị chói sáng hoặc che khuất thông tin"));
        QCOMPARE(message(invalid_cut_edge_CHIP_back), QStringLiteral("Hãy đặt thẻ bên trong khung chụp"));
        QCOMPARE(message(invalid_SIDE), QStringLiteral("Hãy sử dụng đúng mặt thẻ"));
        QCOMPARE(memberName(valid_back_chip), QStringLiteral("valid_back_chip"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, cardValidationClassAt(cardValidationClassCount));
    }

    void detectCutsTheFrameToTheGuide_data()
    {
        QTest::addColumn<CameraFrame>("frame");
        // The document's marker is drawn for the guide frame's crop; the whole picture carries another, drawn
        // for the whole picture, outside the guide frame.
        QImage picture = fixtures::marked(QSize(180, 320), {int(CardValidationClass::invalid_background)});
        fixtures::mark(picture, {int(CardValidationClass::valid_front_CMND),
                                 guideFrameRect(picture.size(), QSizeF(390, 844), {16, 210, 358, 228})});
        QTest::newRow("BGRA 8888") << test_frames::bgra8888(picture);
        QTest::newRow("YUV 4:2:0") << test_frames::yuv420FromImage(picture);
    }

    void detectCutsTheFrameToTheGuide()
    {
        QFETCH(CameraFrame, frame);
        RecordingCallback callback;
        CardValidation validation(documentScreen(ValidationStep::CARDFRONT), callback,
                                  model_assets::defaultModelDirectory());
        QTRY_VERIFY(validation.isLoaded());
        validation.detect(frame);
        QCOMPARE(callback.pictures.size(), 1);
        QCOMPARE(callback.pictures[0].result, CardValidationClass::valid_front_CMND);
        QCOMPARE(callback.pictures[0].image.size(),
                 guideFrameRect(QSize(180, 320), QSizeF(390, 844), {16, 210, 358, 228}).size());
    }

    // The screen shows and uploads a picture while the customer may press again: later presses, more of them than
    // the pictures the check keeps memory for, never write into one still held, and each is the frame turned upright
    // and cut to the guide frame.
    void pressesLeaveHeldPicturesAlone()
    {
        RecordingCallback callback;
        SdkConfig config = documentScreen(ValidationStep::CARDFRONT);
        config.platform = Platform::Android;
        config.camera.sensorOrientation = 90;
        CardValidation validation(config, callback, model_assets::defaultModelDirectory());
        QTRY_VERIFY(validation.isLoaded());
        QList<QImage> expected;
        for (int press = 0; press < 5; ++press) {
            const CameraFrame frame = test_frames::yuv420FromImage(fixtures::marked(QSize(320, 180), {press}));
            const QImage upright = ImageUtils::rotateClockwise(test_frames::converted(frame), 90);
            expected.append(upright.copy(guideFrameRect(upright.size(), config.screenSize, config.maskView)));
            validation.detect(frame);
        }
        QCOMPARE(callback.pictures.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(callback.pictures[i].image == expected[i], qPrintable(QString::number(i)));
    }

    // QImage::copy copies the whole image for an empty rectangle: a guide frame of no size must not classify the
    // whole frame instead.
    void guideFrameOfNoSizeIsRefused_data()
    {
        QTest::addColumn<QRectF>("mask");
        QTest::newRow("no width") << QRectF(16, 210, 0, 228);
        QTest::newRow("no height") << QRectF(16, 210, 358, 0);
        QTest::newRow("negative width") << QRectF(16, 210, -20, 228);
        QTest::newRow("no size at all") << QRectF(0, 0, 0, 0);
    }

    void guideFrameOfNoSizeIsRefused()
    {
        QFETCH(QRectF, mask);
        RecordingCallback callback;
        SdkConfig config = documentScreen(ValidationStep::CARDFRONT);
        config.maskView = {mask.x(), mask.y(), mask.width(), mask.height()};
        CardValidation validation(config, callback, model_assets::defaultModelDirectory());
        QTRY_VERIFY(validation.isLoaded());
        QVERIFY_THROWS_EXCEPTION(FrameError, validation.detect(test_frames::yuv420(180, 320, true)));
        QVERIFY(callback.pictures.isEmpty());
    }

    // A config built before layout has a screen of 0 x 0, which gives no scale to place the guide frame with: both
    // drivers refuse it when built rather than fail on every frame in ways they do not promise.
    void configWithoutLayoutIsRefused_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<QRectF>("mask");
        const QRectF guide(16, 210, 358, 228);
        QTest::newRow("0 x 0 screen") << QSizeF(0, 0) << guide;
        QTest::newRow("no screen height") << QSizeF(390, 0) << guide;
        QTest::newRow("negative screen width") << QSizeF(-390, 844) << guide;
        QTest::newRow("screen width not a number") << QSizeF(notANumber, 844) << guide;
        QTest::newRow("infinite screen height") << QSizeF(390, std::numeric_limits<double>::infinity()) << guide;
        QTest::newRow("guide frame width not a number") << QSizeF(390, 844) << QRectF(16, 210, notANumber, 228);
    }

    void configWithoutLayoutIsRefused()
    {
        QFETCH(QSizeF, screen);
        QFETCH(QRectF, mask);
        const SdkConfig config{
            screen, {mask.x(), mask.y(), mask.width(), mask.height()}, ValidationStep::CARDFRONT, {}, Platform::Ios};
        RecordingCallback callback;
        QVERIFY_THROWS_EXCEPTION(ConfigError, CardValidation(config, callback, model_assets::defaultModelDirectory()));
        QVERIFY_THROWS_EXCEPTION(ConfigError, FaceValidation(config, {}, {}, model_assets::defaultModelDirectory()));
    }

    void missingModelReportsNothing()
    {
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Error while creating interpreter: ")));
        RecordingCallback callback;
        CardValidation validation(documentScreen(ValidationStep::CARDFRONT), callback, QStringLiteral("/nonexistent"));
        QTest::ignoreMessage(QtDebugMsg, "Interpreter not initialized");
        QVERIFY_THROWS_EXCEPTION(InferenceError, validation.detectImage(marked(CardValidationClass::valid_front_CCCD)));
        QTRY_VERIFY(!validation.isLoaded());
        QVERIFY(callback.pictures.isEmpty());
    }

    void faceLivenessReadsRawChannelValues()
    {
        FaceLiveness liveness(model_assets::defaultModelDirectory(), Platform::Ios);
        QTRY_VERIFY(liveness.interpreter());
        // A large picture shrinks to the model's input; 0-255 values reach the model unscaled, so
        // the marker of outcome 2, its blocks pure primaries, is at no distance from its code and
        // scores the margin exactly (values scaled to 0-1 would score below 0 and leave it unread).
        const auto scores = liveness.predict(fixtures::marked(QSize(720, 1280), {2}));
        QVERIFY(scores);
        QCOMPARE(int(scores->size()), stand_in_design::faceClassifier.classes);
        QCOMPARE(::getMaxIndex(*scores), 2);
        QVERIFY(std::abs((*scores)[2] - stand_in_design::markerMargin) < 1e-5f);

        // A second runner around the same interpreter, as the liveness worker builds one.
        FaceLiveness shared(liveness.interpreter());
        QCOMPARE(::getMaxIndex(*shared.predict(fixtures::marked(QSize(160, 120), {4}))), 4);
    }
};

QTEST_GUILESS_MAIN(ClassifiersTest)
#include "tst_classifiers.moc"
