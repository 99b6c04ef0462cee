#include "identity_checks/ai_service/image_classifier.h"

#include "foundation/logging.h"
#include "identity_checks/utils/image_utils.h"
#include "identity_checks/utils/tensor_image.h"

#include <QElapsedTimer>

namespace ekyc {

TensorContract ImageClassifier::inputContract()
{
    return {{1, -1, -1, 3}, {}};
}

const ModelContract ImageClassifier::contract{inputContract(), {{{1, -1}, {}}}};

namespace {

QString seconds(const QElapsedTimer &timer)
{
    return QString::number(double(timer.nsecsElapsed()) / 1e9);
}

} // namespace

QSize ImageClassifier::inputSize(const Interpreter &interpreter)
{
    const TensorShape shape = interpreter.inputShape();
    return {shape[2], shape[1]};
}

ImageClassifier::ImageClassifier(BackgroundModel model, Tracing tracing) : m_model(std::move(model)), m_tracing(tracing)
{
}

std::optional<std::vector<float>> ImageClassifier::predict(const QImage &image)
{
    const std::shared_ptr<Interpreter> interpreter = m_model.interpreter();
    if (!interpreter) {
        qCDebug(lcIdentityChecks) << "Interpreter not initialized";
        return std::nullopt;
    }
    const bool trace = m_tracing == Tracing::Timings;
    const TensorShape inputShape = interpreter->inputShape();
    if (trace)
        qCDebug(lcIdentityChecks).noquote() << QStringLiteral("tensor output = ") + describe(inputShape);
    QElapsedTimer timer;
    timer.start();
    if (!m_inputSize)
        m_inputSize = inputSize(*interpreter);
    // Straight into the model's input tensor; a picture already of the input size is not resized.
    sampleRgbTensor(ImageUtils::toPixelImage(image), *m_inputSize, Normalisation{}, interpreter->input());
    if (trace) {
        qCDebug(lcIdentityChecks).noquote() << QStringLiteral("preprocess time for recog: ") + seconds(timer);
        qCDebug(lcIdentityChecks) << "interpreter";
    }
    timer.restart();
    interpreter->invoke();
    const std::span<const float> scores = interpreter->output(0);
    if (trace)
        qCDebug(lcIdentityChecks).noquote() << QStringLiteral("Recog time: ") + seconds(timer);
    return std::vector<float>(scores.begin(), scores.end());
}

} // namespace ekyc
