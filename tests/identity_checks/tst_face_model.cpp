#include "identity_checks/ai_service/models/model_assets.h"
#include "identity_checks/ai_service/runtime/interpreter.h"
#include "identity_checks/utils/tensor_image.h"
#include "support/outputs.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace ekyc;

namespace {

constexpr int contractSize = 256;
constexpr int networkSize = 128;

const ModelContract networkContract{{{1, networkSize, networkSize, 3}, {}}, {{{1, 896, 16}, {}}, {{1, 896, 1}, {}}}};
const ModelContract moduleContract{{{1, contractSize, contractSize, 3}, {}}, {{{1, 896, 16}, {}}, {{1, 896, 1}, {}}}};

// Both models on the builtin kernels, so that the two runs differ only by the graph around the network.
std::shared_ptr<Interpreter> load(const QString &path, const ModelContract &contract)
{
    return Interpreter::fromFile(path, contract, InterpreterOptions{1, {}});
}

// The input as the detector makes it: [-1, 1] values of a 256 x 256 picture.
std::vector<float> contractInput(const QImage &picture)
{
    return rgbTensor(picture.scaled(contractSize, contractSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGBX8888),
                     symmetricUnitRange);
}

// A picture whose 2 x 2 blocks are each of one colour, its values multiples of 1/64: every sum of the pool is
// exact, so the pooled input is the network's input bit for bit.
std::vector<float> blockInput()
{
    std::vector<float> values;
    for (int y = 0; y < contractSize; ++y) {
        for (int x = 0; x < contractSize; ++x) {
            const int bx = x / 2;
            const int by = y / 2;
            for (int channel = 0; channel < 3; ++channel)
                values.push_back(float((bx * 5 + by * 3 + channel * 41) % 128) / 64.0f - 1.0f);
        }
    }
    return values;
}

std::vector<float> pooled(const std::vector<float> &input)
{
    std::vector<float> out;
    out.reserve(input.size() / 4);
    const auto at = [&input](int x, int y, int channel) {
        return input[(std::size_t(y) * contractSize + std::size_t(x)) * 3 + std::size_t(channel)];
    };
    for (int y = 0; y < networkSize; ++y) {
        for (int x = 0; x < networkSize; ++x) {
            for (int c = 0; c < 3; ++c)
                out.push_back((at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                               at(2 * x + 1, 2 * y + 1, c)) /
                              4.0f);
        }
    }
    return out;
}

float sigmoid(float logit)
{
    return 1.0f / (1.0f + std::exp(-logit));
}

} // namespace

// The default model directory's detector is MediaPipe's short-range network behind a 2 x 2 average pool, its
// regressors doubled: on any picture it scores as the network does on the pooled picture, its boxes and
// keypoints twice as large.
class FaceModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void matchesTheNetworkOnThePooledPicture_data()
    {
        QTest::addColumn<std::vector<float>>("input");
        QTest::addColumn<float>("tolerance");
        QTest::addColumn<bool>("face");
        // Exact: the same kernels on the same values, and a doubling is exact in floating point.
        QTest::newRow("blocks of one colour") << blockInput() << 0.0f << false;
        QImage portrait(QStringLiteral(EKYC_PORTRAIT));
        QVERIFY2(!portrait.isNull(), EKYC_PORTRAIT);
        // The runtime's pool may add in another order than this test: a few units in the last place.
        QTest::newRow("portrait") << contractInput(portrait) << 1e-4f << true;
    }

    void matchesTheNetworkOnThePooledPicture()
    {
        QFETCH(std::vector<float>, input);
        QFETCH(float, tolerance);
        QFETCH(bool, face);
        const auto network = load(QStringLiteral(EKYC_FACE_DETECTOR_SOURCE), networkContract);
        const auto module = load(model_assets::path(model_assets::defaultModelDirectory(), model_assets::faceDetection),
                                 moduleContract);
        network->invoke(pooled(input));
        module->invoke(input);

        const std::span<const float> moduleScores = module->output(1);
        const QString scores = outputs::firstDifference(network->output(1), moduleScores, tolerance);
        QVERIFY2(scores.isEmpty(), qPrintable(QStringLiteral("scores, ") + scores));
        // 16 regressor values an anchor, each twice the network's.
        const QString boxes = outputs::firstDifference(network->output(0), module->output(0), tolerance, 2.0f);
        QVERIFY2(boxes.isEmpty(), qPrintable(QStringLiteral("regressors, ") + boxes));

        const float best = sigmoid(*std::max_element(moduleScores.begin(), moduleScores.end()));
        QCOMPARE(best >= 0.8f, face);
    }

    // The module runs the detector on XNNPACK: its kernels, the added pool and the broadcast product among them,
    // must give what the builtin kernels give.
    void xnnpackAgreesWithTheBuiltinKernels()
    {
        const QString path = model_assets::path(model_assets::defaultModelDirectory(), model_assets::faceDetection);
        const auto builtin = load(path, moduleContract);
        const auto xnnpack = Interpreter::fromFile(path, moduleContract);
        const std::vector<float> input = contractInput(QImage(QStringLiteral(EKYC_PORTRAIT)));
        builtin->invoke(input);
        xnnpack->invoke(input);
        for (int output = 0; output < 2; ++output) {
            const QString difference =
                outputs::firstDifference(builtin->output(output), xnnpack->output(output), 1e-3f);
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("output %1, %2").arg(output).arg(difference)));
        }
    }

    // The rewriter's object tree holds only what its schema subset declares: a model that needs more, or is
    // another network, is refused with the reason rather than written without it.
    void rewriterRefusesWhatItCannotKeep_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a model") << QStringLiteral(EKYC_PORTRAIT) << "not a TensorFlow Lite model";
        // REDUCE_MAX: its options are no member of the subset's union.
        QTest::newRow("options the subset lacks")
            << model_assets::path(model_assets::standInModelDirectory(), model_assets::cardLiveness)
            << "operator options of union member";
        // Known operators, but a 256 x 256 input already.
        QTest::newRow("another network") << model_assets::path(model_assets::standInModelDirectory(),
                                                               model_assets::faceDetection)
                                         << "input is not the short-range detector's";
    }

    void rewriterRefusesWhatItCannotKeep()
    {
        QFETCH(QString, model);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString output = dir.filePath(QStringLiteral("out.tflite"));
        QProcess tool;
        tool.start(QStringLiteral(EKYC_FACE_MODEL_TOOL), {model, output});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 1);
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        QVERIFY2(err.contains(reason), qPrintable(err));
        QVERIFY(!QFile::exists(output));
    }
};

QTEST_GUILESS_MAIN(FaceModelTest)
#include "tst_face_model.moc"
