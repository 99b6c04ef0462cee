#pragma once

#include "identity_checks/ai_service/runtime/interpreter.h"
#include "identity_checks/utils/detector_utils.h"
#include "identity_checks/utils/worker_thread.h"

#include <QImage>

#include <optional>

namespace ekyc {

// The liveness model's input (the guide-frame crop resized to it by nearest neighbour, made by the
// detection worker) for the liveness worker, with the crop's detections and the interpreter its
// driver loaded.
struct FaceLivenessWorkerData {
    QImage image;
    std::shared_ptr<Interpreter> interpreter;
    std::vector<Detection> detections;
};

// The liveness model's scores for its input; none when there was no face or the model gave nothing.
struct LivenessResult {
    std::optional<std::vector<float>> scores;
    QImage image;
};

// Runs the face liveness model on its own thread: one reply per detection of the request, or a
// single reply without scores when it has none.
class FaceLivenessWorker {
public:
    using Reply = LivenessResult;

    FaceLivenessWorker(QObject *receiver, std::function<void(Reply)> onReply);

    void post(FaceLivenessWorkerData data);

    static std::vector<Reply> entryPoint(const FaceLivenessWorkerData &data);

private:
    QObject *m_receiver;
    std::function<void(Reply)> m_onReply;
    WorkerThread m_thread;
};

} // namespace ekyc
