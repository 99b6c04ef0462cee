// ekyc-identity-check: runs the on-device identity checks on files, so that an operator can try
// models on pictures and frames without a phone.

#include "identity_checks/ai_service/card_liveness.h"
#include "identity_checks/ai_service/detector.h"
#include "identity_checks/ai_service/image_classifier.h"
#include "identity_checks/ai_service/models/model_assets.h"
#include "identity_checks/callback/on_card_validation_callback.h"
#include "identity_checks/utils/card_validation_class.h"
#include "identity_checks/utils/image_utils.h"
#include "parse_or_refuse.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtNumeric>

#include <nlohmann/json.hpp>
#include <turbojpeg.h>

#include <array>
#include <cstdio>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace ekyc {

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

// Qt reads a JPEG picture whose data ends early as a whole one, its missing part grey, and only
// warns; libjpeg-turbo tells of it (and of damaged data) as an error when warnings stop it. The
// picture's size is known to be sane (Qt read it): decoding every scan at an eighth of it still
// reads all of the data.
void refuseDamagedJpeg(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    const QByteArray jpeg = file.readAll();
    const std::unique_ptr<void, int (*)(tjhandle)> decompressor(tjInitDecompress(), tjDestroy);
    if (!decompressor)
        fail(QStringLiteral("libjpeg-turbo cannot start: %1").arg(QString::fromUtf8(tjGetErrorStr2(nullptr))));
    const auto *data = reinterpret_cast<const unsigned char *>(jpeg.constData());
    const auto size = static_cast<unsigned long>(jpeg.size());
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    const tjscalingfactor eighth{1, 8};
    std::vector<unsigned char> pixels;
    if (tjDecompressHeader3(decompressor.get(), data, size, &width, &height, &subsampling, &colourspace) == 0) {
        width = TJSCALED(width, eighth);
        height = TJSCALED(height, eighth);
        pixels.resize(std::size_t(width) * std::size_t(height));
        if (tjDecompress2(decompressor.get(), data, size, pixels.data(), width, width, height, TJPF_GRAY,
                          TJFLAG_STOPONWARNING) == 0)
            return;
    }
    fail(QStringLiteral("%1 is truncated or damaged: %2")
             .arg(path, QString::fromUtf8(tjGetErrorStr2(decompressor.get()))));
}

QImage readImage(const QString &path)
{
    if (!QFile::exists(path))
        fail(QStringLiteral("no such file: %1").arg(path));
    QImageReader reader(path);
    const QByteArray format = reader.format(); // the reader forgets it once it has read
    const QImage image = reader.read();
    if (image.isNull())
        fail(QStringLiteral("cannot read %1 as an image: %2").arg(path, reader.errorString()));
    if (format == "jpeg")
        refuseDamagedJpeg(path);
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

// The models a bank replaces, each by the name the module loads it under and the contract the module holds it to.
struct ReplacedModel {
    const char *name;
    const QString &asset;
    const ModelContract &contract;
};

const std::array<ReplacedModel, 3> replacedModels{{
    {"document", model_assets::cardLiveness, CardLiveness::contract},
    {"face-liveness", model_assets::faceLiveness, ImageClassifier::contract},
    {"face-detector", model_assets::faceDetection, Detector::contract},
}};

// The model a file would replace: the one named by --as, else the one whose file name it has.
const ReplacedModel &replacedBy(const QString &path, const QString &as)
{
    for (const ReplacedModel &model : replacedModels) {
        if (as.isEmpty() ? QFileInfo(path).fileName() == QFileInfo(model.asset).fileName()
                         : as == QLatin1String(model.name))
            return model;
    }
    if (!as.isEmpty())
        fail(QStringLiteral("--as must be document, face-liveness or face-detector, not \"%1\"").arg(as));
    fail(QStringLiteral("%1 is not named as a model of the module: say which it replaces with --as").arg(path));
}

nlohmann::json shape(const TensorShape &dims)
{
    return nlohmann::json(std::vector<int>(dims.begin(), dims.end()));
}

// Loads the file as the module would, contract checked; a refusal is an answer, not an error of the tool.
nlohmann::json model(const QString &path, const QString &as, bool &meetsContract)
{
    const ReplacedModel &replaced = replacedBy(path, as);
    nlohmann::json result{{"file", utf8(path)}, {"replaces", replaced.name}, {"asset", utf8(replaced.asset)}};
    try {
        const auto interpreter = Interpreter::fromFile(path, replaced.contract, InterpreterOptions{1, {}});
        nlohmann::json outputs = nlohmann::json::array();
        for (int i = 0; i < interpreter->outputCount(); ++i)
            outputs.push_back(shape(interpreter->outputShape(i)));
        result["input"] = shape(interpreter->inputShape());
        result["outputs"] = outputs;
        meetsContract = true;
    } catch (const InferenceError &error) {
        result["reason"] = error.what();
        meetsContract = false;
    }
    result["meetsContract"] = meetsContract;
    return result;
}

// Sizes of frames whose dimensions come from the command line, in 64-bit arithmetic that refuses
// to wrap, and row strides that must fit the frame's int fields.
class FrameSizes {
public:
    FrameSizes(int width, int height) : m_width(width), m_height(height) {}

    qint64 product(qint64 one, qint64 other) const
    {
        qint64 result = 0;
        if (qMulOverflow(one, other, &result))
            tooLarge();
        return result;
    }
    qint64 sum(qint64 one, qint64 other) const
    {
        qint64 result = 0;
        if (qAddOverflow(one, other, &result))
            tooLarge();
        return result;
    }
    int rowStride(int pixels, int bytesPerPixel) const
    {
        int result = 0;
        if (qMulOverflow(pixels, bytesPerPixel, &result))
            tooLarge();
        return result;
    }

private:
    [[noreturn]] void tooLarge() const
    {
        fail(QStringLiteral("a %1 x %2 frame is too large").arg(m_width).arg(m_height));
    }

    int m_width;
    int m_height;
};

void requireSize(const QByteArray &bytes, qint64 needed, const char *formatName, int width, int height)
{
    if (bytes.size() != needed)
        fail(QStringLiteral("a %1 x %2 %3 frame has %4 bytes, the file %5")
                 .arg(width)
                 .arg(height)
                 .arg(QLatin1StringView(formatName))
                 .arg(needed)
                 .arg(bytes.size()));
}

// Tightly packed planes: I420 (Y, then U and V at half resolution), NV12 or NV21 (Y, then rows of
// interleaved U and V pairs, or V and U pairs, at half resolution) or BGRA rows of 4 x width bytes.
CameraFrame rawFrame(const QByteArray &bytes, const QString &format, int width, int height)
{
    const FrameSizes sizes(width, height);
    if (format == QLatin1String("bgra")) {
        const int stride = sizes.rowStride(width, 4);
        requireSize(bytes, sizes.product(stride, height), "BGRA", width, height);
        return {FrameFormatGroup::Bgra8888, width, height, {FramePlane{bytes, stride, 4, width, height}}};
    }
    const bool planar = format == QLatin1String("yuv420");
    const bool uFirst = format == QLatin1String("nv12");
    if (!planar && !uFirst && format != QLatin1String("nv21"))
        fail(QStringLiteral("--format must be yuv420, nv12, nv21 or bgra, not \"%1\"").arg(format));
    const qint64 luma = sizes.product(width, height);
    const int chromaWidth = width / 2 + width % 2;
    const int chromaHeight = height / 2 + height % 2;
    const FramePlane yPlane{bytes.left(luma), width, 1, width, height};
    if (planar) {
        const qint64 chroma = sizes.product(chromaWidth, chromaHeight);
        requireSize(bytes, sizes.sum(luma, sizes.product(chroma, 2)), "YUV 4:2:0", width, height);
        return {FrameFormatGroup::Yuv420,
                width,
                height,
                {yPlane, FramePlane{bytes.mid(luma, chroma), chromaWidth, 1, chromaWidth, chromaHeight},
                 FramePlane{bytes.mid(luma + chroma), chromaWidth, 1, chromaWidth, chromaHeight}}};
    }
    // Both chroma planes view the one interleaved plane, each from its first sample, as a camera
    // delivers a semi-planar frame.
    const int chromaStride = sizes.rowStride(chromaWidth, 2);
    requireSize(bytes, sizes.sum(luma, sizes.product(chromaStride, chromaHeight)), uFirst ? "NV12" : "NV21", width,
                height);
    const FramePlane first{bytes.mid(luma), chromaStride, 2, chromaWidth, chromaHeight};
    const FramePlane second{bytes.mid(luma + 1), chromaStride, 2, chromaWidth, chromaHeight};
    return {FrameFormatGroup::Yuv420, width, height, {yPlane, uFirst ? first : second, uFirst ? second : first}};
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

} // namespace ekyc

using namespace ekyc;

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(EKYC_VERSION));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ekyc-identity-check"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs the on-device identity checks on files and prints JSON.\n\n"
                       "  document IMAGE --side front|back   classify a document picture\n"
                       "  faces IMAGE                        detect faces\n"
                       "  model FILE [--as document|face-liveness|face-detector]\n"
                       "                                     check a model against the contract of the one it\n"
                       "                                     replaces, told by its file name or by --as\n"
                       "  convert --format yuv420|nv12|nv21|bgra --width W --height H RAWFILE OUT.png"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("document, faces, model or convert"));
    const QCommandLineOption models(
        QStringLiteral("models"),
        QStringLiteral("Model directory (default: the real face detector beside the stand-in classifiers)."),
        QStringLiteral("DIR"), model_assets::defaultModelDirectory());
    const QCommandLineOption side(QStringLiteral("side"), QStringLiteral("Document side the screen expects."),
                                  QStringLiteral("front|back"));
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("Raw frame format."),
                                    QStringLiteral("yuv420|nv12|nv21|bgra"));
    const QCommandLineOption width(QStringLiteral("width"), QStringLiteral("Frame width."), QStringLiteral("W"));
    const QCommandLineOption height(QStringLiteral("height"), QStringLiteral("Frame height."), QStringLiteral("H"));
    const QCommandLineOption as(QStringLiteral("as"), QStringLiteral("The model a checked file replaces."),
                                QStringLiteral("document|face-liveness|face-detector"));
    parser.addOptions({models, side, format, width, height, as});
    parseOrRefuse(parser, app);

    QStringList arguments = parser.positionalArguments();
    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    try {
        nlohmann::json result;
        if (command == QLatin1String("document") && arguments.size() == 1)
            result = document(arguments[0], parser.value(side), parser.value(models));
        else if (command == QLatin1String("faces") && arguments.size() == 1)
            result = faces(arguments[0], parser.value(models));
        else if (command == QLatin1String("model") && arguments.size() == 1) {
            bool meetsContract = false;
            std::cout << model(arguments[0], parser.value(as), meetsContract).dump(2) << '\n';
            return meetsContract ? 0 : 1;
        } else if (command == QLatin1String("convert"))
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
