#include "identity_checks/ai_service/detector.h"
#include "identity_checks/ai_service/models/model_assets.h"
#include "identity_checks/utils/detector_utils.h"
#include "identity_checks/utils/image_utils.h"
#include "support/fixtures.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>

using namespace ekyc;

using namespace detector_utils;

namespace {

Detection box(double score, double xMin, double yMin, double width, double height)
{
    return {score, xMin, yMin, width, height, {}};
}

QList<double> scoresOf(const std::vector<Detection> &detections)
{
    QList<double> scores;
    for (const Detection &d : detections)
        scores << d.score;
    return scores;
}

// One anchor's raw outputs for the decoding tests: every other anchor scores nothing.
struct RawOutputs {
    std::vector<float> scores = std::vector<float>(896, -1000.0f);
    std::vector<float> boxes = std::vector<float>(896 * 16, 0.0f);
};

} // namespace

class DetectorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void layerScales_data()
    {
        QTest::addColumn<int>("layer");
        QTest::addColumn<QList<double>>("scales");
        QTest::newRow("stride 16") << 0 << QList<double>{0.1484375, 0.2276};
        QTest::newRow("the three stride-32 layers")
            << 1 << QList<double>{0.3489583, 0.4379, 0.5494792, 0.6420, 0.75, 0.8660};
    }

    void layerScales()
    {
        QFETCH(int, layer);
        QFETCH(QList<double>, scales);
        const std::vector<double> actual = detector_utils::layerScales(Detector::anchors(), layer);
        QCOMPARE(int(actual.size()), scales.size());
        for (int i = 0; i < scales.size(); ++i)
            QVERIFY2(std::abs(actual[i] - scales[i]) < 1e-4, qPrintable(QString::number(actual[i])));
    }

    void anchors()
    {
        const std::vector<Anchor> anchors = getAnchors(Detector::anchors());
        QCOMPARE(anchors.size(), std::size_t(896));
        QCOMPARE(anchors[0], (Anchor{0.03125, 0.03125, 1.0, 1.0}));
        QCOMPARE(anchors[1], anchors[0]);
        QCOMPARE(anchors[2], (Anchor{0.09375, 0.03125, 1.0, 1.0}));
        QCOMPARE(anchors[512], (Anchor{0.0625, 0.0625, 1.0, 1.0}));
        QCOMPARE(anchors[517], anchors[512]);
        QCOMPARE(anchors[895], (Anchor{0.9375, 0.9375, 1.0, 1.0}));

        AnchorOption mismatched = Detector::anchors();
        mismatched.numLayers = 3;
        QVERIFY(getAnchors(mismatched).empty());
    }

    void scoreThreshold_data()
    {
        QTest::addColumn<float>("raw");
        QTest::addColumn<bool>("detected");
        QTest::addColumn<double>("score");
        QTest::newRow("ln 4 gives 0.8, which passes") << float(std::log(4.0)) << true << 0.8;
        QTest::newRow("just below ln 4") << 1.3862f << false << 0.0;
        QTest::newRow("1000 is clipped to 100") << 1000.0f << true << 1.0;
        QTest::newRow("below -100 is clipped") << -1e30f << false << 0.0;
    }

    void scoreThreshold()
    {
        QFETCH(float, raw);
        QFETCH(bool, detected);
        QFETCH(double, score);
        RawOutputs outputs;
        outputs.scores[7] = raw;
        const auto detections =
            process(Detector::options(), outputs.scores, outputs.boxes, getAnchors(Detector::anchors()));
        QCOMPARE(detections.size(), std::size_t(detected ? 1 : 0));
        if (detected)
            QVERIFY(std::abs(detections[0].score - score) < 1e-7);
    }

    void decodeBoxReadsXBeforeY()
    {
        RawOutputs outputs;
        const float raw[16] = {25.6f, -51.2f, 64, 128, 0, 0, 12.8f, 25.6f, 0, 0, 0, 0, 0, 0, 0, 0};
        std::copy(std::begin(raw), std::end(raw), outputs.boxes.begin() + 512 * 16);
        const std::vector<Anchor> anchors = getAnchors(Detector::anchors());
        const std::vector<double> decoded = decodeBox(outputs.boxes, 512, anchors, Detector::options());
        // Anchor 512 is centred at (0.0625, 0.0625): the centre moves by (0.1, -0.2), the box is 0.25 x 0.5.
        const std::vector<double> expected{-0.3875, 0.0375, 0.1125, 0.2875, 0.0625, 0.0625, 0.1125, 0.1625};
        for (std::size_t i = 0; i < expected.size(); ++i)
            QVERIFY2(std::abs(decoded[i] - expected[i]) < 1e-6, qPrintable(QStringLiteral("value %1").arg(i)));
        QCOMPARE(decoded.size(), std::size_t(16));
    }

    void origNms_data()
    {
        QTest::addColumn<QList<Detection>>("detections");
        QTest::addColumn<QList<double>>("keptScores");
        QTest::newRow("empty") << QList<Detection>{} << QList<double>{};
        QTest::newRow("overlap 0.31 keeps only the higher score")
            << QList<Detection>{box(0.85, 0, 0, 1, 0.31), box(0.9, 0, 0, 1, 1)} << QList<double>{0.9};
        QTest::newRow("overlap exactly 0.3 keeps both, highest first")
            << QList<Detection>{box(0.85, 0, 0, 1, 0.3), box(0.9, 0, 0, 1, 1)} << QList<double>{0.9, 0.85};
        QTest::newRow("apart, in score order")
            << QList<Detection>{box(0.81, 0, 0, 0.2, 0.2), box(0.95, 0.5, 0.5, 0.2, 0.2), box(0.9, 0.7, 0, 0.2, 0.2)}
            << QList<double>{0.95, 0.9, 0.81};
        QTest::newRow("equal scores map to the first holder of the score")
            << QList<Detection>{box(0.9, 0, 0, 0.2, 0.2), box(0.9, 0.5, 0.5, 0.2, 0.2)} << QList<double>{0.9};
        QTest::newRow("a lone detection is kept")
            << QList<Detection>{box(0.8, 0.1, 0.1, 0.1, 0.1)} << QList<double>{0.8};
    }

    void origNms()
    {
        QFETCH(QList<Detection>, detections);
        QFETCH(QList<double>, keptScores);
        const std::vector<Detection> kept =
            detector_utils::origNms(std::vector<Detection>(detections.begin(), detections.end()), 1, 1);
        QCOMPARE(scoresOf(kept), keptScores);
    }

    void phantomFilter_data()
    {
        QTest::addColumn<QList<Detection>>("detections");
        QTest::addColumn<QList<double>>("remaining");
        QTest::newRow("the phantom alone is removed")
            << QList<Detection>{box(0.9, 0.89, 0.02, 0.09, 0.09)} << QList<double>{};
        QTest::newRow("0.885 rounds to 0.89") << QList<Detection>{box(0.9, 0.885, 0.02, 0.09, 0.09)} << QList<double>{};
        QTest::newRow("0.884 stays") << QList<Detection>{box(0.9, 0.884, 0.02, 0.09, 0.09)} << QList<double>{0.9};
        QTest::newRow("only the last of two phantoms goes")
            << QList<Detection>{box(0.95, 0.89, 0.02, 0.09, 0.09), box(0.5, 0.3, 0.3, 0.2, 0.2),
                                box(0.85, 0.89, 0.021, 0.09, 0.09)}
            << QList<double>{0.95, 0.5};
    }

    void phantomFilter()
    {
        QFETCH(QList<Detection>, detections);
        QFETCH(QList<double>, remaining);
        QCOMPARE(scoresOf(removePhantom(std::vector<Detection>(detections.begin(), detections.end()))), remaining);
    }

    void elementwiseHelpers()
    {
        const double nan = std::nan("");
        const std::vector<double> values{3, nan, -1};
        QCOMPARE(_itemIndex({5, 6, 7}, {2, 0}), (std::vector<double>{7, 5}));
        QCOMPARE(_maximum(0, values)[0], 3.0);
        QVERIFY(std::isnan(_maximum(0, values)[1]));
        QCOMPARE(_minimum(0, values)[2], -1.0);
        QCOMPARE(_sum(1, {1, 2}), (std::vector<double>{2, 3}));
        QCOMPARE(_quickSort({0.5, 0.2, 0.9, 0.2, nan}), (std::vector<double>{0.2, 0.2, 0.5, 0.9}));
    }

    void detectorFindsBlobs_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QRect>>("faces");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("boxSize");
        QTest::newRow("nothing") << QSize(256, 256) << QList<QRect>{} << 0 << 0.0;
        QTest::newRow("one large face") << QSize(256, 256) << QList<QRect>{{96, 96, 64, 64}} << 1 << 0.7;
        QTest::newRow("one small face") << QSize(256, 256) << QList<QRect>{{112, 112, 32, 32}} << 1 << 0.45;
        QTest::newRow("two faces apart") << QSize(256, 256) << QList<QRect>{{0, 64, 64, 64}, {160, 128, 64, 64}} << 2
                                         << 0.7;
        QTest::newRow("one face, camera-sized picture")
            << QSize(180, 320) << QList<QRect>{{56, 180, 64, 120}} << 1 << 0.7;
    }

    void detectorFindsBlobs()
    {
        QFETCH(QSize, size);
        QFETCH(QList<QRect>, faces);
        QFETCH(int, count);
        QFETCH(double, boxSize);
        Detector detector(model_assets::standInModelDirectory());
        QTRY_VERIFY(detector.interpreter());
        const auto detections = detector.predict(fixtures::blobs(size, faces));
        QVERIFY(detections);
        QCOMPARE(int(detections->size()), count);
        for (const Detection &d : *detections) {
            QVERIFY(std::abs(d.width - boxSize) < 1e-5);
            QVERIFY(d.score >= 0.8);
        }
    }

    // A picture handed over already resized to the model's input gives the detections of the picture itself,
    // in the picture's own size; pixels of another size are refused.
    void resizedPixelsGiveThePicturesDetections()
    {
        Detector detector(model_assets::standInModelDirectory());
        QTRY_VERIFY(detector.interpreter());
        Interpreter &interpreter = *detector.interpreter();
        // Off-centre and not square, so that a wrong size moves or loses the faces.
        const QImage picture = fixtures::blobs(QSize(180, 320), {{20, 30, 120, 64}, {100, 200, 64, 64}});
        const auto expected = detector.predict(picture);
        QVERIFY(expected);
        QVERIFY(!expected->empty());
        const QSize input = detector.inputSize(interpreter);
        const QImage resized = ImageUtils::resizeNearest(picture, input.width(), input.height());
        const std::span<const std::uint32_t> pixels(reinterpret_cast<const std::uint32_t *>(resized.constBits()),
                                                    std::size_t(input.width() * input.height()));
        const std::vector<Detection> detections = detector.runResized(interpreter, pixels, picture.size());
        QCOMPARE(detections.size(), expected->size());
        for (std::size_t i = 0; i < expected->size(); ++i) {
            QCOMPARE(detections[i].score, (*expected)[i].score);
            QCOMPARE(detections[i].xMin, (*expected)[i].xMin);
            QCOMPARE(detections[i].yMin, (*expected)[i].yMin);
            QCOMPARE(detections[i].width, (*expected)[i].width);
        }
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 detector.runResized(interpreter, pixels.first(pixels.size() - 1), picture.size()));
    }

    void detectorWithoutModelGivesNothing()
    {
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Error while creating interpreter: ")));
        Detector detector(QStringLiteral("/nonexistent"));
        QTest::ignoreMessage(QtDebugMsg, "Interpreter not initialized");
        QVERIFY(!detector.predict(fixtures::blobs(QSize(64, 64), {})));
        QTRY_VERIFY(!detector.interpreter()); // wait for the failed load to log
    }
};

QTEST_GUILESS_MAIN(DetectorTest)
#include "tst_detector.moc"
