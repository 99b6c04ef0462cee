#include "identity_checks/ai_service/models/model_assets.h"
#include "identity_checks/ai_service/models/stand_in_design.h"
#include "identity_checks/ai_service/runtime/background_model.h"
#include "identity_checks/ai_service/runtime/interpreter.h"
#include "support/fixtures.h"
#include "support/outputs.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <span>

using namespace ekyc;

namespace {

QString generated(const QString &asset)
{
    return model_assets::path(model_assets::standInModelDirectory(), asset);
}

const ModelContract classifierContract{{{1, -1, -1, 3}, {}}, {{{1, -1}, {}}}};
const ModelContract detectorContract{{{1, 256, 256, 3}, {}}, {{{}, 896 * 16}, {{}, 896}}};

std::vector<float> uniformInput(const TensorShape &shape, stand_in_design::Rgb colour)
{
    std::vector<float> values;
    for (int i = 0; i < shape[1] * shape[2]; ++i)
        values.insert(values.end(), {float(colour.red), float(colour.green), float(colour.blue)});
    return values;
}

// A picture of the model's input size as the input, values 0-255.
std::vector<float> inputOf(const QImage &picture)
{
    std::vector<float> values;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            values.insert(values.end(), {float(qRed(pixel)), float(qGreen(pixel)), float(qBlue(pixel))});
        }
    }
    return values;
}

int bestOf(std::span<const float> scores)
{
    return int(std::max_element(scores.begin(), scores.end()) - scores.begin());
}

// Scenes without a patch: plain pictures, one ink all over, two inks in the blocks' arrangement, text-like
// strokes and noise.
QImage scene(const QString &kind, int size)
{
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const int block = size / stand_in_design::blocksAcrossPicture;
    if (kind == QLatin1String("black"))
        picture.fill(Qt::black);
    else if (kind == QLatin1String("pure red"))
        picture.fill(QColor(255, 0, 0));
    else if (kind == QLatin1String("red and blue checks")) {
        for (int y = 0; y < size; y += block)
            for (int x = 0; x < size; x += block)
                painter.fillRect(x, y, block, block, ((x + y) / block) % 2 ? QColor(255, 0, 0) : QColor(0, 0, 255));
    } else if (kind == QLatin1String("black strokes")) {
        for (int y = 0; y < size; y += 3)
            for (int x = (y * 7) % 5; x < size; x += 4)
                painter.fillRect(x, y, 2, 2, Qt::black);
    } else if (kind == QLatin1String("noise")) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                picture.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x * 5 + y * 71) % 256));
    }
    return picture;
}

} // namespace

Q_DECLARE_METATYPE(ModelContract)
Q_DECLARE_METATYPE(stand_in_design::Classifier)

// The generated models run on the real runtime and answer as designed; bad files are refused
// with a reason instead of crashing.
class ModelRuntimeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void classifierAnswersEachMarker_data()
    {
        QTest::addColumn<QString>("asset");
        QTest::addColumn<stand_in_design::Classifier>("design");
        QTest::newRow("document") << model_assets::cardLiveness << stand_in_design::documentClassifier;
        QTest::newRow("face liveness") << model_assets::faceLiveness << stand_in_design::faceClassifier;
    }

    // Each outcome's patch wherever it lies, its own outcome winning by the margin; a scene without one is the
    // unmarked outcome, however it is coloured.
    void classifierAnswersEachMarker()
    {
        QFETCH(QString, asset);
        QFETCH(stand_in_design::Classifier, design);
        const auto interpreter = Interpreter::fromFile(generated(asset), classifierContract);
        const QSize input(design.inputSize, design.inputSize);
        QCOMPARE(interpreter->inputShape(), (TensorShape{1, design.inputSize, design.inputSize, 3}));
        QCOMPARE(interpreter->outputShape(0), (TensorShape{1, design.classes}));
        for (int expected = 0; expected < design.classes; ++expected) {
            for (const QRect picture : {QRect(), QRect(QPoint(60, -60), input), QRect(QPoint(30, -10), input)}) {
                QImage marked = fixtures::filled(input, {200, 190, 170});
                fixtures::mark(marked, {expected, picture});
                interpreter->invoke(inputOf(marked));
                const auto scores = interpreter->output(0);
                QCOMPARE(bestOf(scores), expected);
                if (expected != design.unmarked)
                    QVERIFY(std::abs(scores[std::size_t(expected)] - stand_in_design::markerMargin) < 1e-5f);
            }
        }
        for (const char *kind : {"white", "black", "pure red", "red and blue checks", "black strokes", "noise"}) {
            interpreter->invoke(inputOf(scene(QString::fromLatin1(kind), design.inputSize)));
            const auto scores = interpreter->output(0);
            QVERIFY2(bestOf(scores) == design.unmarked, kind);
            QCOMPARE(scores[std::size_t(design.unmarked)], 0.0f);
        }
    }

    void detectorFiresOnBrightCellsOnly()
    {
        const auto interpreter = Interpreter::fromFile(generated(model_assets::faceDetection), detectorContract);
        interpreter->invoke(uniformInput(interpreter->inputShape(), {-1, -1, -1}));
        const auto darkScores = interpreter->output(1);
        QVERIFY(std::all_of(darkScores.begin(), darkScores.end(), [](float s) { return s < 0; }));

        interpreter->invoke(uniformInput(interpreter->inputShape(), {1, 1, 1}));
        const auto scores = interpreter->output(1);
        QCOMPARE(scores[0], stand_in_design::smallCellGain + stand_in_design::smallCellBias);
        QCOMPARE(scores[895], stand_in_design::largeCellGain + stand_in_design::largeCellBias);
        const auto boxes = interpreter->output(0);
        QCOMPARE(boxes[2], stand_in_design::smallBoxSize * 256);
        QCOMPARE(boxes[895 * 16 + 3], stand_in_design::largeBoxSize * 256);
    }

    // XNNPACK runs by default; it must answer as the builtin kernels do, up to float rounding.
    void xnnpackMatchesTheBuiltinKernels_data()
    {
        QTest::addColumn<QString>("asset");
        QTest::addColumn<ModelContract>("contract");
        QTest::newRow("document") << model_assets::cardLiveness << classifierContract;
        QTest::newRow("face liveness") << model_assets::faceLiveness << classifierContract;
        QTest::newRow("face detection") << model_assets::faceDetection << detectorContract;
    }

    void xnnpackMatchesTheBuiltinKernels()
    {
        QFETCH(QString, asset);
        QFETCH(ModelContract, contract);
        const auto accelerated = Interpreter::fromFile(generated(asset), contract);
        const auto builtin = Interpreter::fromFile(generated(asset), contract, InterpreterOptions{1, {}});
        std::vector<float> input(std::size_t(accelerated->inputShape()[1] * accelerated->inputShape()[2] * 3));
        for (std::size_t i = 0; i < input.size(); ++i)
            input[i] = float((i * 37) % 256) / 127.5f - 1.0f;
        accelerated->invoke(input);
        builtin->invoke(input);
        for (int output = 0; output < accelerated->outputCount(); ++output) {
            const QString difference =
                outputs::firstDifference(builtin->output(output), accelerated->output(output), 1e-5f);
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("output %1, %2").arg(output).arg(difference)));
        }
    }

    void unusableModelIsRefusedWithAReason_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << QByteArray() << "cannot read model file";
        QTest::newRow("not a model") << QByteArray("TFL3 but not a flatbuffer at all") << "not a model";
        QFile detector(generated(model_assets::faceDetection));
        QVERIFY(detector.open(QIODevice::ReadOnly));
        const QByteArray model = detector.readAll();
        QTest::newRow("truncated model") << model.left(model.size() / 2) << "not a model";
        QTest::newRow("wrong contract") << model << "output 0 has shape";
    }

    void unusableModelIsRefusedWithAReason()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("model.tflite"));
        if (!contents.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        try {
            Interpreter::fromFile(path, classifierContract);
            QFAIL("the model was accepted");
        } catch (const InferenceError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(reason), error.what());
        }
    }

    // A runner that writes the input tensor in place gets the outputs of the copied input.
    void inputWrittenInPlaceRunsLikeACopiedInput()
    {
        const auto copied = Interpreter::fromFile(generated(model_assets::faceDetection), detectorContract);
        const auto inPlace = Interpreter::fromFile(generated(model_assets::faceDetection), detectorContract);
        std::vector<float> input(inPlace->input().size());
        QCOMPARE(input.size(), std::size_t(inPlace->inputShape()[1] * inPlace->inputShape()[2] * 3));
        for (std::size_t i = 0; i < input.size(); ++i)
            input[i] = float((i * 53) % 256) / 127.5f - 1.0f;
        copied->invoke(input);
        std::copy(input.begin(), input.end(), inPlace->input().begin());
        inPlace->invoke();
        for (int output = 0; output < copied->outputCount(); ++output) {
            const auto expected = copied->output(output);
            const auto actual = inPlace->output(output);
            QVERIFY(std::equal(actual.begin(), actual.end(), expected.begin(), expected.end()));
        }
    }

    void inputOfTheWrongSizeIsRefused()
    {
        const auto interpreter = Interpreter::fromFile(generated(model_assets::faceLiveness), classifierContract);
        QVERIFY_THROWS_EXCEPTION(InferenceError, interpreter->invoke(std::vector<float>(7)));
    }

    void backgroundLoadSettles()
    {
        BackgroundModel good(generated(model_assets::faceLiveness), classifierContract);
        QTRY_VERIFY(good.settled());
        QVERIFY(good.interpreter());

        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(QStringLiteral("^Error while creating interpreter: cannot read")));
        BackgroundModel missing(QStringLiteral("/nonexistent/model.tflite"), classifierContract);
        QTRY_VERIFY(missing.settled());
        QVERIFY(!missing.interpreter());
    }

    void generatorIsReproducible()
    {
        QTemporaryDir dir;
        const QStringList assets{model_assets::cardLiveness, model_assets::faceLiveness, model_assets::faceDetection};
        QStringList outputs;
        for (const QString &asset : assets)
            outputs << model_assets::path(dir.path(), asset);
        QCOMPARE(QProcess::execute(QStringLiteral(EKYC_GENERATOR), outputs), 0);
        for (int i = 0; i < assets.size(); ++i) {
            QFile fresh(outputs[i]);
            QFile built(generated(assets[i]));
            QVERIFY(fresh.open(QIODevice::ReadOnly) && built.open(QIODevice::ReadOnly));
            QVERIFY2(fresh.readAll() == built.readAll(), qPrintable(assets[i]));
        }
    }
};

QTEST_GUILESS_MAIN(ModelRuntimeTest)
#include "tst_model_runtime.moc"
