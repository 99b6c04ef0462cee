#include "identity_checks/utils/detect_worker.h"

#include "foundation/logging.h"
#include "identity_checks/ai_service/detector.h"
#include "identity_checks/utils/image_utils.h"
#include "identity_checks/utils/upright_bands.h"

namespace ekyc {

DetectWorker::DetectWorker(QObject *receiver, std::function<void(Reply)> onReply)
    : m_receiver(receiver), m_onReply(std::move(onReply)), m_thread(QStringLiteral("face detection"))
{
}

void DetectWorker::post(DetectWorkerData data)
{
    m_thread.post([this, data = std::move(data)] { replyTo(m_receiver, m_onReply, entryPoint(data, m_buffers)); });
}

DetectWorker::Reply DetectWorker::entryPoint(const DetectWorkerData &data, Buffers &buffers)
{
    try {
        // A fresh detector per request: its anchors and input size come with it.
        Detector detector(data.interpreter);
        const std::shared_ptr<Interpreter> interpreter = detector.interpreter();
        if (!interpreter) {
            qCDebug(lcIdentityChecks) << "Interpreter not initialized";
            return std::nullopt;
        }
        FrameRows frame(data.frame);
        const int turn = ImageUtils::uprightTurn(data.config);
        const QSize upright = quarterTurn(frame.size(), turn).size;
        const QRect cut = guideFrameRect(upright, data.config.screenSize, data.config.maskView);
        if (cut.isEmpty())
            throw FrameError("the guide frame holds none of the picture");

        // Both of the detector's inputs and the liveness model's come from one pass over the rows they pick.
        const QSize input = detector.inputSize(*interpreter);
        const std::size_t inputPixels = std::size_t(input.width()) * std::size_t(input.height());
        buffers.resized.resize(2 * inputPixels);
        const std::span<std::uint32_t> whole(buffers.resized.data(), inputPixels),
            inCrop(buffers.resized.data() + inputPixels, inputPixels);
        UprightSample samples[3]{{QRect(QPoint(0, 0), upright), input, whole}, {cut, input, inCrop}, {}};
        QImage *liveness = nullptr;
        if (!data.livenessInput.isEmpty()) {
            liveness = &buffers.livenessInputs.take(data.livenessInput);
            samples[2] = {cut,
                          data.livenessInput,
                          {reinterpret_cast<std::uint32_t *>(liveness->bits()),
                           std::size_t(data.livenessInput.width()) * std::size_t(data.livenessInput.height())}};
        }
        sampleUpright(frame, turn, std::span<const UprightSample>(samples, liveness ? 3 : 2));
        DetectionResult result;
        if (liveness)
            result.livenessInput = *liveness; // shared only once written
        result.whole = detector.runResized(*interpreter, whole, upright);
        result.inCrop = detector.runResized(*interpreter, inCrop, cut.size());
        return result;
    } catch (const std::exception &error) {
        qCDebug(lcIdentityChecks).noquote()
            << QStringLiteral("Face detection failed: ") + QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

} // namespace ekyc
