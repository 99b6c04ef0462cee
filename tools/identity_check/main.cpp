// ekyc-identity-check: runs the on-device identity checks on files, so that an operator can try
// models on pictures and frames without a phone.

#include "identity_checks/ai_service/card_liveness.h"
#include "identity_checks/ai_service/detector.h"
#include "identity_checks/ai_service/models/model_assets.h"
#include "identity_checks/callback/on_card_validation_callback.h"
#include "identity_checks/utils/card_validation_class.h"
#include "identity_checks/utils/image_utils.h"
#include "parse_or_refuse.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace {

// A failure to report to the operator: the message goes to stderr and the exit code is 1.
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const QString &message)
{
    throw ToolError(message.toStdString());
}

QImage readImage(const QString &path)
{
    if (!QFile::exists(path))
        fail(QStringLiteral("no such file: %1").arg(path));
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        fail(QStringLiteral("cannot read %1 as an image: %2").arg(path, reader.errorString()));
    return ImageUtils::toPixelImage(image);
}

std::shared_ptr<Interpreter> loadModel(const QString &modelDirectory, const QString &asset,
                                       const ModelContract &contract)
{
    try {
        return Interpreter::fromFile(model_assets::path(modelDirectory, asset), contract);
    } catch (const InferenceError &error) {
        fail(QStringLiteral("model %1: %2").arg(asset, QString::fromUtf8(error.what())));
    }
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

nlohmann::json document(const QString &imagePath, const QString &side, const QString &modelDirectory)
{
    if (side != QLatin1String("front") && side != QLatin1String("back"))
        fail(QStringLiteral("--side must be front or back, not \"%1\"").arg(side));
    const QImage image = readImage(imagePath);
    CardLiveness liveness(loadModel(modelDirectory, model_assets::cardLiveness, CardLiveness::contract));
    const std::vector<float> scores = *liveness.predict(image);
    const CardVerdict verdict =
        classifyDocument(scores, side == QLatin1String("front") ? ValidationStep::CARDFRONT : ValidationStep::CARDBACK);
    return {{"index", static_cast<int>(verdict.result)},
            {"member", utf8(memberName(verdict.result))},
            {"isValid", verdict.isValid},
            {"message", utf8(message(verdict.result))},
            {"screenMessage", utf8(OnCardValidationCallback::getMessageFromCardValidationResult(verdict.result))},
            {"scores", scores}};
}

nlohmann::json faces(const QString &imagePath, const QString &modelDirectory)
{
    const QImage image = readImage(imagePath);
    Detector detector(loadModel(modelDirectory, model_assets::faceDetection, Detector::contract));
    const std::vector<Detection> found = *detector.predict(image);
    nlohmann::json detections = nlohmann::json::array();
    for (const Detection &d : found) {
        nlohmann::json landmarks = nlohmann::json::array();
        for (const Landmark &point : d.landmarks)
            landmarks.push_back({{"x", point.x}, {"y", point.y}});
        detections.push_back({{"score", d.score},
                              {"xMin", d.xMin},
                              {"yMin", d.yMin},
                              {"width", d.width},
                              {"height", d.height},
                              {"landmarks", landmarks}});
    }
    return {{"imageWidth", image.width()}, {"imageHeight", image.height()}, {"detections", detections}};
}

// Tightly packed planes: I420 (Y, then U and V at half resolution) or BGRA rows of 4 x width bytes.
CameraFrame rawFrame(const QByteArray &bytes, const QString &format, int width, int height)
{
    if (format == QLatin1String("bgra")) {
        if (bytes.size() != qsizetype(width) * height * 4)
            fail(QStringLiteral("a %1 x %2 BGRA frame has %3 bytes, the file %4")
                     .arg(width)
                     .arg(height)
                     .arg(qsizetype(width) * height * 4)
                     .arg(bytes.size()));
        return {FrameFormatGroup::Bgra8888, width, height, {FramePlane{bytes, width * 4, 4, width, height}}};
    }
    if (format != QLatin1String("yuv420"))
        fail(QStringLiteral("--format must be yuv420 or bgra, not \"%1\"").arg(format));
    const qsizetype luma = qsizetype(width) * height;
    const int chromaWidth = (width + 1) / 2;
    const qsizetype chroma = qsizetype(chromaWidth) * ((height + 1) / 2);
    if (bytes.size() != luma + 2 * chroma)
        fail(QStringLiteral("a %1 x %2 YUV 4:2:0 frame has %3 bytes, the file %4")
                 .arg(width)
                 .arg(height)
                 .arg(luma + 2 * chroma)
                 .arg(bytes.size()));
    return {FrameFormatGroup::Yuv420,
            width,
            height,
            {FramePlane{bytes.left(luma), width, 1, width, height},
             FramePlane{bytes.mid(luma, chroma), chromaWidth, 1, chromaWidth, (height + 1) / 2},
             FramePlane{bytes.mid(luma + chroma, chroma), chromaWidth, 1, chromaWidth, (height + 1) / 2}}};
}

nlohmann::json convert(const QStringList &arguments, const QString &format, const QString &width, const QString &height)
{
    if (arguments.size() != 2)
        fail(QStringLiteral("convert needs RAWFILE and OUT.png"));
    bool widthOk = false, heightOk = false;
    const int w = width.toInt(&widthOk);
    const int h = height.toInt(&heightOk);
    if (!widthOk || !heightOk || w <= 0 || h <= 0)
        fail(QStringLiteral("--width and --height must be positive integers"));
    QFile raw(arguments[0]);
    if (!raw.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(arguments[0], raw.errorString()));
    QImage image;
    try {
        image = *ImageUtils::convertCameraImage(rawFrame(raw.readAll(), format, w, h));
    } catch (const FrameError &error) {
        fail(QString::fromUtf8(error.what()));
    }
    if (!image.save(arguments[1], "PNG"))
        fail(QStringLiteral("cannot write %1").arg(arguments[1]));
    return {{"width", image.width()}, {"height", image.height()}, {"output", utf8(arguments[1])}};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ekyc-identity-check"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs the on-device identity checks on files and prints JSON.\n\n"
                       "  document IMAGE --side front|back   classify a document picture\n"
                       "  faces IMAGE                        detect faces\n"
                       "  convert --format yuv420|bgra --width W --height H RAWFILE OUT.png"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("document, faces or convert"));
    const QCommandLineOption models(QStringLiteral("models"),
                                    QStringLiteral("Model directory (default: the stand-ins)."), QStringLiteral("DIR"),
                                    model_assets::defaultModelDirectory());
    const QCommandLineOption side(QStringLiteral("side"), QStringLiteral("Document side the screen expects."),
                                  QStringLiteral("front|back"));
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("Raw frame format."),
                                    QStringLiteral("yuv420|bgra"));
    const QCommandLineOption width(QStringLiteral("width"), QStringLiteral("Frame width."), QStringLiteral("W"));
    const QCommandLineOption height(QStringLiteral("height"), QStringLiteral("Frame height."), QStringLiteral("H"));
    parser.addOptions({models, side, format, width, height});
    parseOrRefuse(parser, app);

    QStringList arguments = parser.positionalArguments();
    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    try {
        nlohmann::json result;
        if (command == QLatin1String("document") && arguments.size() == 1)
            result = document(arguments[0], parser.value(side), parser.value(models));
        else if (command == QLatin1String("faces") && arguments.size() == 1)
            result = faces(arguments[0], parser.value(models));
        else if (command == QLatin1String("convert"))
            result = convert(arguments, parser.value(format), parser.value(width), parser.value(height));
        else {
            std::fputs(qPrintable(parser.helpText()), stderr);
            return 2;
        }
        std::cout << result.dump(2) << '\n';
        return 0;
    } catch (const ToolError &error) {
        std::cerr << "ekyc-identity-check: " << error.what() << '\n';
        return 1;
    } catch (const InferenceError &error) {
        std::cerr << "ekyc-identity-check: the model failed: " << error.what() << '\n';
        return 1;
    }
}
