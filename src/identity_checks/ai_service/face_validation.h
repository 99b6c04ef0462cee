#pragma once

#include "identity_checks/ai_service/detector.h"
#include "identity_checks/ai_service/face_liveness.h"
#include "identity_checks/sdk_config.h"
#include "identity_checks/utils/detect_worker.h"
#include "identity_checks/utils/face_liveness_worker.h"
#include "identity_checks/utils/face_validation_class.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

namespace ekyc {

// Turns the liveness screen's frames into face detection and face liveness verdicts. The models
// run on two worker threads; at most one detection and one liveness request are in flight, and
// frames offered meanwhile are dropped, never queued. Everything else, both callbacks included,
// happens on the thread that owns this object.
class FaceValidation : public QObject {
    Q_OBJECT

public:
    // The detections on the guide-frame crop and the verdict with its head turn. The crop's picture is not made (the
    // models read nearest-neighbour samples of the frame, and the screen reads no picture), so the image is null.
    using OnFaceDetection = std::function<void(const std::vector<Detection> &inCrop, const QImage &crop, bool isValid,
                                               const QString &name, const QString &enMessage, double percent)>;
    using OnFaceLiveness = std::function<void(bool isValid, const QString &name, const QString &vnMessage)>;

    // Both models start loading at once; frames are dropped until the detector's is loaded. Throws ConfigError for
    // a config without a usable screen size or guide frame (see laidOut), before anything starts.
    FaceValidation(SdkConfig sdkConfig, OnFaceDetection onFaceDetection, OnFaceLiveness onFaceLiveness,
                   const QString &modelDirectory, QObject *parent = nullptr);

    // Returns at once; the frame is copied to the detection worker unless one is in flight. The worker turns it
    // upright by the sensor orientation of `camera`, the one the frame comes from: a phone's front and back sensors
    // are turned differently, and the screen's switch control changes the camera.
    void runDetect(const CameraFrame &frame, const CameraDescriptor &camera);
    // A frame of the camera the config names.
    void runDetect(const CameraFrame &frame) { runDetect(frame, m_sdkConfig.camera); }

    // Both models loaded; until then frames are dropped or no liveness request is sent.
    bool isReady() const { return m_detector.interpreter() && m_faceLiveness.interpreter(); }
    bool isDetecting() const { return m_isDetecting; }
    bool isRecognising() const { return m_isRecog; }

private:
    void handleDetection(DetectWorker::Reply reply);
    void handleLiveness(const FaceLivenessWorker::Reply &reply);
    void m_faceDetectValidation(const std::vector<Detection> &whole, const std::vector<Detection> &inCrop);
    void m_faceLivenessValidation(const std::optional<std::vector<float>> &scores);

    const SdkConfig m_sdkConfig;
    const OnFaceDetection m_onFaceDetection;
    const OnFaceLiveness m_onFaceLiveness;
    Detector m_detector;         // loads the model; only the detection worker runs it
    FaceLiveness m_faceLiveness; // loads the model; only the liveness worker runs it
    bool m_isDetecting = false;
    bool m_isRecog = false;
    std::vector<Detection> m_forRecogDetections;
    std::vector<Detection> m_forRecogFaceInCenterBox;
    // Last, so that they stop before anything their replies touch goes away.
    DetectWorker m_detectWorker;
    FaceLivenessWorker m_faceLivenessWorker;
};

// The liveness verdict from the detections a request was made for (whole frame, guide-frame crop) and the model's
// scores, none when its run failed. Scores that are not all finite numbers come from a broken run and count as none:
// taking the highest of them would turn that failure into a verdict, even VALID.
FaceValidationClass livenessVerdict(const std::vector<Detection> &whole, const std::vector<Detection> &inCrop,
                                    const std::optional<std::vector<float>> &scores);

} // namespace ekyc
