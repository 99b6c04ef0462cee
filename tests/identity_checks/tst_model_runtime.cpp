#include "identity_checks/ai_service/models/model_assets.h"
#include "identity_checks/ai_service/models/stand_in_design.h"
#include "identity_checks/ai_service/runtime/background_model.h"
#include "identity_checks/ai_service/runtime/interpreter.h"
#include "support/outputs.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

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

} // namespace

Q_DECLARE_METATYPE(ModelContract)

// The generated models run on the real runtime and answer as designed; bad files are refused
// with a reason instead of crashing.
class ModelRuntimeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void classifierAnswersEachCodeColour_data()
    {
        QTest::addColumn<QString>("asset");
        QTest::addColumn<int>("classes");
        QTest::newRow("document") << model_assets::cardLiveness << stand_in_design::cardClasses;
        QTest::newRow("face liveness") << model_assets::faceLiveness << stand_in_design::faceClasses;
    }

    void classifierAnswersEachCodeColour()
    {
        QFETCH(QString, asset);
        QFETCH(int, classes);
        const auto interpreter = Interpreter::fromFile(generated(asset), classifierContract);
        QCOMPARE(interpreter->outputShape(0), (TensorShape{1, classes}));
        for (int expected = 0; expected < classes; ++expected) {
            interpreter->invoke(uniformInput(interpreter->inputShape(), stand_in_design::codeColour(expected)));
            const auto scores = interpreter->output(0);
            QCOMPARE(scores.size(), std::size_t(classes));
            QCOMPARE(int(std::max_element(scores.begin(), scores.end()) - scores.begin()), expected);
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
