#pragma once

#include "camera/camera_types.h"
#include "identity_checks/ai_service/runtime/interpreter.h"
#include "identity_checks/sdk_config.h"
#include "identity_checks/utils/detector_utils.h"
#include "identity_checks/utils/worker_thread.h"

#include <QImage>

#include <optional>

// One frame for the detection worker, copied, with the interpreter its driver loaded: only the
// worker runs it, and only for the one request in flight.
struct DetectWorkerData {
    CameraFrame frame;
    std::shared_ptr<Interpreter> interpreter;
    SdkConfig config;
};

// Detections on the whole upright frame and on its guide-frame crop, with the crop. The whole upright
// image is not kept: nothing reads it, and making it would turn every pixel of the frame.
struct DetectionResult {
    std::vector<Detection> whole;
    std::vector<Detection> inCrop;
    QImage crop;
};

// Runs the face detector on its own thread, twice per frame (whole image and guide-frame crop).
// Every request gets exactly one reply: nothing, for a frame it could not convert or run, so that
// the driver never waits for a reply that will not come.
class DetectWorker {
public:
    using Reply = std::optional<DetectionResult>;

    // Replies run on the receiver's thread; the receiver must outlive this worker.
    DetectWorker(QObject *receiver, std::function<void(Reply)> onReply);

    void post(DetectWorkerData data);

    // The worker's body for one request, on whichever thread calls it.
    static Reply entryPoint(const DetectWorkerData &data);

private:
    QObject *m_receiver;
    std::function<void(Reply)> m_onReply;
    WorkerThread m_thread;
};
