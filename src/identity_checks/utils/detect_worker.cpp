#include "identity_checks/utils/detect_worker.h"

#include "identity_checks/ai_service/detector.h"
#include "identity_checks/utils/image_utils.h"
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
        DetectionResult result;
        // The whole upright image is only the detector's input: it is sampled from the frame as it
        // comes, and only the guide-frame crop is turned.
        const QImage sideways = ImageUtils::convertOrRefuse(data.frame);
        const int turn = ImageUtils::uprightTurn(data.config);
        result.crop = ImageUtils::cropTurned(sideways, turn, data.config);
        auto whole = detector.predict(sideways, turn);
        auto inCrop = detector.predict(result.crop);
        if (!whole || !inCrop)
            return std::nullopt;
        result.whole = std::move(*whole);
        result.inCrop = std::move(*inCrop);
        return result;
    } catch (const std::exception &error) {
        qCDebug(lcIdentityChecks).noquote()
            << QStringLiteral("Face detection failed: ") + QString::fromUtf8(error.what());
        return std::nullopt;
    }
}
