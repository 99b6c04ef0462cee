#include "identity_checks/utils/detect_worker.h"

#include "identity_checks/ai_service/detector.h"
#include "identity_checks/utils/frame_rows.h"
#include "identity_checks/utils/image_utils.h"
#include "identity_checks/utils/upright_bands.h"
#include "shell/logging.h"

DetectWorker::DetectWorker(QObject *receiver, std::function<void(Reply)> onReply)
    : m_receiver(receiver), m_onReply(std::move(onReply)), m_thread(QStringLiteral("face detection"))
{
}

void DetectWorker::post(DetectWorkerData data)
{
    m_thread.post([this, data = std::move(data)] { replyTo(m_receiver, m_onReply, entryPoint(data)); });
}

DetectWorker::Reply DetectWorker::entryPoint(const DetectWorkerData &data)
{
    try {
        // A fresh detector per request: its anchors and input size come with it.
        Detector detector(data.interpreter);
        const std::shared_ptr<Interpreter> interpreter = detector.interpreter();
        if (!interpreter) {
            qCDebug(lcIdentityChecks) << "Interpreter not initialized";
            return std::nullopt;
        }
        const int turn = ImageUtils::uprightTurn(data.config);
        const QSize upright = quarterTurn(FrameRows(data.frame).size(), turn).size;
        const QRect cut = guideFrameRect(upright, data.config.screenSize, data.config.maskView);
        if (cut.isEmpty())
            throw FrameError("the guide frame holds none of the picture");

        // Both inputs of the detector and the crop come from one pass over the frame; the whole upright image is
        // never made (nothing reads it). The crop's input waits in a buffer while the model runs on the whole's.
        const QSize input = detector.inputSize(*interpreter);
        // Every value is written by the pass, so the buffer is not zero-filled first.
        const std::size_t inputValues = interpreter->input().size();
        const auto cropBuffer = std::make_unique_for_overwrite<float[]>(inputValues);
        const std::span<float> cropInput(cropBuffer.get(), inputValues);
        const UprightSample samples[] = {{QRect(QPoint(0, 0), upright), input, Detector::normalisation, interpreter->input()},
                                         {cut, input, Detector::normalisation, cropInput}};
        DetectionResult result;
        result.crop = cropAndSampleUpright(data.frame, turn, cut, samples);
        result.whole = detector.runInput(*interpreter, upright);
        std::copy(cropInput.begin(), cropInput.end(), interpreter->input().begin());
        result.inCrop = detector.runInput(*interpreter, cut.size());
        return result;
    } catch (const std::exception &error) {
        qCDebug(lcIdentityChecks).noquote()
            << QStringLiteral("Face detection failed: ") + QString::fromUtf8(error.what());
        return std::nullopt;
    }
}
