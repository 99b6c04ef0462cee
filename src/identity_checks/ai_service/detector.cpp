#include "identity_checks/ai_service/detector.h"

#include "foundation/logging.h"
#include "identity_checks/ai_service/models/model_assets.h"
#include "identity_checks/utils/image_utils.h"

#include <stdexcept>

namespace ekyc {

const ModelContract Detector::contract{{{1, -1, -1, 3}, {}}, {{{}, 896 * 16}, {{}, 896}}};

const OptionsFace &Detector::options()
{
    static const OptionsFace instance;
    return instance;
}

const AnchorOption &Detector::anchors()
{
    static const AnchorOption instance;
    return instance;
}

const std::vector<Anchor> &Detector::anchorList()
{
    static const std::vector<Anchor> instance = detector_utils::getAnchors(anchors());
    return instance;
}

Detector::Detector(const QString &modelDirectory)
    : m_model(model_assets::path(modelDirectory, model_assets::faceDetection), contract)
{
}

Detector::Detector(std::shared_ptr<Interpreter> loaded) : m_model(std::move(loaded)) {}

std::optional<std::vector<Detection>> Detector::predict(const QImage &image)
{
    const std::shared_ptr<Interpreter> interpreter = m_model.interpreter();
    if (!interpreter) {
        qCDebug(lcIdentityChecks) << "Interpreter not initialized";
        return std::nullopt;
    }
    getProcessedImage(image, *interpreter);
    interpreter->invoke();
    return decode(interpreter->output(1), interpreter->output(0), image.size());
}

QSize Detector::inputSize(const Interpreter &interpreter)
{
    if (!m_inputSize) {
        const TensorShape inputShape = interpreter.inputShape();
        m_inputSize = QSize(inputShape[2], inputShape[1]);
    }
    return *m_inputSize;
}

void Detector::getProcessedImage(const QImage &image, Interpreter &interpreter)
{
    sampleRgbTensor(ImageUtils::toPixelImage(image), inputSize(interpreter), normalisation, interpreter.input());
}

std::vector<Detection> Detector::runResized(Interpreter &interpreter, std::span<const std::uint32_t> pixels,
                                            QSize imageSize)
{
    const QSize input = inputSize(interpreter);
    if (pixels.size() != std::size_t(input.width()) * std::size_t(input.height()))
        throw std::invalid_argument("the picture is not of the model's input size");
    normalisePixels(pixels, normalisation, interpreter.input().data());
    interpreter.invoke();
    return decode(interpreter.output(1), interpreter.output(0), imageSize);
}

std::vector<Detection> Detector::decode(std::span<const float> rawScores, std::span<const float> rawBoxes,
                                        QSize imageSize)
{
    std::vector<Detection> detections = detector_utils::process(options(), rawScores, rawBoxes, anchorList());
    detections = detector_utils::origNms(detections, imageSize.width(), imageSize.height());
    return detector_utils::removePhantom(std::move(detections));
}

} // namespace ekyc
