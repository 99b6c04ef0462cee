#pragma once

#include "ekyc/camera_types.h"
#include "identity_checks/ai_service/runtime/interpreter.h"
#include "identity_checks/sdk_config.h"
#include "identity_checks/utils/detector_utils.h"
#include "identity_checks/utils/image_pool.h"
#include "identity_checks/utils/worker_thread.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <vector>

namespace ekyc {

// One frame for the detection worker, copied, with the interpreter its driver loaded: only the
// worker runs it, and only for the one request in flight.
struct DetectWorkerData {
    CameraFrame frame;
    std::shared_ptr<Interpreter> interpreter;
    SdkConfig config;
    // The liveness model's input size, so that its input is sampled in the same pass; empty while that model is
    // not loaded.
    QSize livenessInput;
};

// Detections on the whole upright frame and on its guide-frame crop, with the liveness model's input: the crop
// resized by nearest neighbour to livenessInput (null when that was empty). Neither the whole upright image nor
// the crop is made: every model reads a nearest-neighbour sample of them, so only the rows the samples pick are
// converted.
struct DetectionResult {
    std::vector<Detection> whole;
    std::vector<Detection> inCrop;
    QImage livenessInput;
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

    // What the worker's body keeps from one request to the next, so that a frame takes no new memory: the liveness
    // model's input, which goes on to the liveness worker and may still be held when the next frame comes, and the
    // detector's resized inputs, which do not leave the body.
    struct Buffers {
        ImagePool livenessInputs;
        std::vector<std::uint32_t> resized;
    };
    // The worker's body for one request, on whichever thread calls it, with that thread's buffers.
    static Reply entryPoint(const DetectWorkerData &data, Buffers &buffers);

private:
    QObject *m_receiver;
    std::function<void(Reply)> m_onReply;
    Buffers m_buffers; // the worker thread's only
    WorkerThread m_thread;
};

} // namespace ekyc
