#include "identity_checks/ai_service/detector.h"
#include "identity_checks/ai_service/face_liveness.h"
#include "identity_checks/ai_service/models/model_assets.h"
#include "identity_checks/utils/detect_worker.h"
#include "identity_checks/utils/image_utils.h"
#include "identity_checks/utils/upright_bands.h"
#include "support/fixtures.h"
#include "support/frames.h"

#include <QTest>

#include <bit>
#include <cstdint>
#include <vector>

using namespace ekyc;

namespace {

std::vector<std::uint32_t> pixelsOf(const QImage &image)
{
    const auto *words = reinterpret_cast<const std::uint32_t *>(image.constBits());
    return std::vector<std::uint32_t>(words, words + qsizetype(image.width()) * image.height());
}

// The liveness screen's guide frame on a 390 x 844 screen, the front camera of an Android phone (sensor turned a
// quarter), as the face checks see it.
SdkConfig livenessScreen()
{
    return {QSizeF(390, 844),
            {0, 173, 390, 844 - 346},
            ValidationStep::CARDFRONT,
            {QStringLiteral("front"), LensDirection::Front, 270},
            Platform::Android};
}

} // namespace

// The face path makes every model input from the rows its nearest-neighbour sample picks, without the whole upright
// image or the crop: each input must be the very picture resizing the turned, converted frame (or its crop) gives.
class FaceInputsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void samplesAloneAreTheResizedPictures_data()
    {
        QTest::addColumn<CameraFrame>("frame");
        QTest::addColumn<int>("degrees");
        QTest::addColumn<QRect>("cut");
        const QList<std::pair<QByteArray, CameraFrame>> frames{
            {"planar 77 x 45, padded", test_frames::yuv420(77, 45, false, 3)},
            {"interleaved 70 x 41", test_frames::yuv420(70, 41, true, 2)},
            {"pixel stride 3, 50 x 36", test_frames::yuv420(50, 36, 3, 1)},
            // Rows shorter than the 16-byte windows picks are read out of, so each pick is read on its own.
            {"interleaved 13 x 11", test_frames::yuv420(13, 11, true, 1)},
            {"BGRA 19 x 30", test_frames::bgra8888(fixtures::filled(QSize(19, 30), {10, 200, 30}))}};
        for (const auto &[name, frame] : frames)
            for (int degrees : {0, 90, 180, 270}) {
                const QSize upright = quarterTurn(test_frames::converted(frame).size(), degrees).size;
                QTest::newRow(name + ", " + QByteArray::number(degrees))
                    << frame << degrees << QRect(3, 5, upright.width() - 7, upright.height() - 9);
                QTest::newRow(name + ", " + QByteArray::number(degrees) + ", one-pixel cut")
                    << frame << degrees << QRect(upright.width() - 1, upright.height() - 1, 1, 1);
            }
    }

    // The detector's two inputs and the liveness model's, of three sizes down and up, with stale values in the
    // buffers as when they are reused.
    void samplesAloneAreTheResizedPictures()
    {
        QFETCH(CameraFrame, frame);
        QFETCH(int, degrees);
        QFETCH(QRect, cut);
        const QImage turned = ImageUtils::rotateClockwise(test_frames::converted(frame), degrees);
        const QSize detectorInput(16, 12), livenessInput(cut.width() + 3, 2 * cut.height());
        std::vector<std::uint32_t> whole(std::size_t(detectorInput.width() * detectorInput.height()), 0x12345678u),
            inCrop(whole), liveness(std::size_t(livenessInput.width() * livenessInput.height()), 0x12345678u);
        const UprightSample samples[] = {{QRect(QPoint(), turned.size()), detectorInput, whole},
                                         {cut, detectorInput, inCrop},
                                         {cut, livenessInput, liveness}};
        FrameRows rows(frame);
        sampleUpright(rows, degrees, samples);
        QCOMPARE(whole, pixelsOf(ImageUtils::resizeNearest(turned, detectorInput.width(), detectorInput.height())));
        const QImage crop = turned.copy(cut);
        QCOMPARE(inCrop, pixelsOf(ImageUtils::resizeNearest(crop, detectorInput.width(), detectorInput.height())));
        QCOMPARE(liveness, pixelsOf(ImageUtils::resizeNearest(crop, livenessInput.width(), livenessInput.height())));
    }

    void samplesAloneRefuseWhatTheyCannotMake()
    {
        const CameraFrame picture = test_frames::yuv420(10, 6, false);
        FrameRows frame(picture);
        std::vector<std::uint32_t> resized(2 * 2);
        const auto sampleOf = [&](QRect rect, QSize size) { return std::vector<UprightSample>{{rect, size, resized}}; };
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, sampleUpright(frame, 90, sampleOf(QRect(4, 0, 3, 3), {2, 2})));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, sampleUpright(frame, 90, sampleOf(QRect(0, 0, 6, 10), {3, 2})));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, sampleUpright(frame, 45, {}));
    }

    // The detection worker against the models run on the pictures the frame's conversion gives: the same detections
    // on the whole upright image and on the crop, and the liveness model's input is the crop resized, so the
    // liveness model scores it as it scores the crop. Without the liveness model's size, no input is made.
    void detectionWorkerFeedsTheModelsWhatTheCropWouldGive()
    {
        const std::shared_ptr<Interpreter> detectorModel = Interpreter::fromFile(
            model_assets::path(model_assets::standInModelDirectory(), model_assets::faceDetection), Detector::contract);
        FaceLiveness liveness(
            Interpreter::fromFile(model_assets::path(model_assets::standInModelDirectory(), model_assets::faceLiveness),
                                  ImageClassifier::contract));
        const QSize livenessInput = ImageClassifier::inputSize(*liveness.interpreter());
        const SdkConfig config = livenessScreen();
        const QImage upright = fixtures::blobs(QSize(240, 480), {QRect(88, 220, 64, 120), QRect(88, 0, 64, 64)});
        const CameraFrame frame = test_frames::yuv420FromImage(ImageUtils::rotateClockwise(upright, 90));
        const QImage turned =
            ImageUtils::rotateClockwise(test_frames::converted(frame), ImageUtils::uprightTurn(config));
        const QImage crop = turned.copy(guideFrameRect(turned.size(), config.screenSize, config.maskView));

        DetectWorker::Buffers buffers;
        const DetectWorker::Reply reply =
            DetectWorker::entryPoint({frame, detectorModel, config, livenessInput}, buffers);
        QVERIFY(reply);
        Detector detector(detectorModel);
        QCOMPARE(reply->whole, *detector.predict(turned));
        QCOMPARE(reply->inCrop, *detector.predict(crop));
        QVERIFY(!reply->whole.empty());
        QCOMPARE(reply->livenessInput, ImageUtils::resizeNearest(crop, livenessInput.width(), livenessInput.height()));
        const std::vector<float> fromInput = *liveness.predict(reply->livenessInput);
        const std::vector<float> fromCrop = *liveness.predict(crop);
        QCOMPARE(fromInput.size(), fromCrop.size());
        for (std::size_t i = 0; i < fromCrop.size(); ++i)
            QCOMPARE(std::bit_cast<quint32>(fromInput[i]), std::bit_cast<quint32>(fromCrop[i]));

        const DetectWorker::Reply withoutLiveness =
            DetectWorker::entryPoint({frame, detectorModel, config, {}}, buffers);
        QVERIFY(withoutLiveness);
        QVERIFY(withoutLiveness->livenessInput.isNull());
        QCOMPARE(withoutLiveness->inCrop, reply->inCrop);
    }
};

QTEST_GUILESS_MAIN(FaceInputsTest)
#include "tst_face_inputs.moc"
