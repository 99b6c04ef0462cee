#include "identity_checks/utils/face_liveness_worker.h"

#include "identity_checks/ai_service/face_liveness.h"
#include "foundation/logging.h"

namespace ekyc {

FaceLivenessWorker::FaceLivenessWorker(QObject *receiver, std::function<void(Reply)> onReply)
    : m_receiver(receiver), m_onReply(std::move(onReply)), m_thread(QStringLiteral("face liveness"))
{
}

void FaceLivenessWorker::post(FaceLivenessWorkerData data)
{
    m_thread.post([this, data = std::move(data)] {
        for (Reply &reply : entryPoint(data))
            replyTo(m_receiver, m_onReply, std::move(reply));
    });
}

std::vector<FaceLivenessWorker::Reply> FaceLivenessWorker::entryPoint(const FaceLivenessWorkerData &data)
{
    if (data.detections.empty())
        return {{std::nullopt, data.image}};
    std::vector<Reply> replies;
    for (std::size_t i = 0; i < data.detections.size(); ++i) {
        FaceLiveness liveness(data.interpreter);
        try {
            replies.push_back({liveness.predict(data.image), data.image});
        } catch (const std::exception &error) {
            qCDebug(lcIdentityChecks).noquote()
                << QStringLiteral("Face liveness failed: ") + QString::fromUtf8(error.what());
            replies.push_back({std::nullopt, data.image});
        }
    }
    return replies;
}

} // namespace ekyc
