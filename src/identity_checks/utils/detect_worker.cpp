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
        result.image = ImageUtils::prepareFrame(data.frame, data.config);
        result.crop = ImageUtils::cropImage(result.image, data.config);
        auto whole = detector.predict(result.image);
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
