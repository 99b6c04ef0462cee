#pragma once

#include "camera/camera_service.h"
#include "ekyc/platform.h"
#include "foundation/change_notifier.h"
#include "identity_checks/ai_service/face_validation.h"
#include "step_three/camera_screen_session.h"
#include "step_three/ekyc_step_three_liveness_notifier.h"
#include "utils/throttler.h"

#include <QSizeF>

#include <QCoroTask>

#include <memory>

namespace ekyc {

class ApiHelper;
class ApplicationState;
class CameraPermission;
class DialogService;
class Navigator;
class TimerSource;
class ToastHelper;

// What one liveness screen holds while it is shown: its camera, its face checks, the head-turn
// prompts, the recording countdown and the failed uploads. The screen draws from it and from the
// shared EKycStepThreeLivenessNotifier and holds nothing itself. Made for one screen and deleted
// with it; deleting it releases the camera, the timers and the checks' two worker threads.
class LivenessScreenState : public ekyc::ChangeNotifier {
    Q_OBJECT
    // The camera of the screen: the preview's camera and whether it shows.
    Q_PROPERTY(ekyc::CameraScreenSession *camera READ camera CONSTANT)
    Q_PROPERTY(bool isSdkReady READ isSdkReady NOTIFY changed)
    // Head-turn prompt of the recording.
    Q_PROPERTY(ekyc::LivenessScreenState::PoseStep poseStep READ poseStep NOTIFY changed)
    // Seconds left to record, shown as "00:0" followed by it.
    Q_PROPERTY(int countdown READ countdown NOTIFY changed)
    // Uploads this screen had refused or lost.
    Q_PROPERTY(int failureCount READ failureCount NOTIFY changed)

public:
    // What the recording asks of the head: none before it starts, then centred, and once turned
    // the other way, held still.
    enum class PoseStep { None, Centre, TurnLeft, TurnRight, HoldStill };
    Q_ENUM(PoseStep)

    struct Dependencies {
        CameraService &cameraService;
        ApplicationState &applicationState;
        CameraPermission &cameraPermission;
        EKycStepThreeLivenessNotifier &notifier;
        TimerSource &timers;
        ApiHelper &api;
        Navigator &navigator;
        DialogService &dialogs;
        ToastHelper &toasts;
    };
    struct Settings {
        QString modelDirectory;
        // Where the recordings are written on their way to the service; only this user can read it.
        QString videoFolder;
        Platform platform = buildPlatform();
    };

    static constexpr int recordingSeconds = 7;
    static constexpr int livenessEntry = 1; // the front camera, in the device's usual order

    LivenessScreenState(Dependencies dependencies, CameraListing &cameras, Settings settings,
                        QObject *parent = nullptr);
    ~LivenessScreenState() override;

    CameraScreenSession *camera() { return &m_session; }
    bool isSdkReady() const { return m_faceValidation != nullptr; }
    PoseStep poseStep() const { return m_poseStep; }
    int countdown() const { return m_countdown; }
    int failureCount() const { return m_failureCount; }
    // Null until initTRESKSDK has run, after leave() and while released (releaseChecks).
    const FaceValidation *faceValidation() const { return m_faceValidation.get(); }

    // Clears what an earlier liveness screen left in the shared holder and opens the front camera (the
    // only one on a device with one).
    Q_INVOKABLE void start();
    // On the screen's first drawing with a size: builds the face checks for the oval in a screen of this
    // size, in points. Before the screen has its size, and once they are built, it does nothing.
    Q_INVOKABLE void initTRESKSDK(QSizeF screenSize);
    // The capture control: records while the face is ready, ignored in every other state.
    Q_INVOKABLE void startVideoRecording();
    // The switch control. A recording under way is lost with its camera.
    Q_INVOKABLE void switchCamera();
    // The close control: document capture starts again.
    Q_INVOKABLE void onBackPressed();
    // The screen is being removed. Deleting the state leaves too.
    void leave();
    // The flow has left step three: the face checks go, their models and their two worker threads with them; a
    // verdict still on its way is dropped. They are made again once this screen's camera opens again, when the
    // customer comes back to it.
    void releaseChecks();

    // The verdicts of the face checks, on this object's thread.
    void onFaceLivenessCallback(bool isValid, const QString &name, const QString &vnMessage);
    void onFaceDetectionCallback(const std::vector<Detection> &detections, const QImage &image, bool isValid,
                                 const QString &name, const QString &enMessage, double percent);

private:
    QCoro::Task<> beginRecording();
    void startTimer();
    void onTick();
    QCoro::Task<> finishRecording();
    QCoro::Task<> uploadVideo(QString file);
    void abandonRecording();
    void showLivenessErrorDialog();
    void onActiveChanged(bool active);
    void setPoseStep(PoseStep step);
    void setCountdown(int seconds);

    Dependencies m_deps;
    const Settings m_settings;
    CameraScreenSession m_session;
    std::unique_ptr<FaceValidation> m_faceValidation;
    QSizeF m_screenSize; // the last one initTRESKSDK was given
    Throttler m_messageThrottler;
    Throttler m_buttonThrottler;
    Throttler m_detectionThrottler;
    std::unique_ptr<Timer> m_timer;
    PoseStep m_poseStep = PoseStep::None;
    int m_countdown = recordingSeconds;
    int m_failureCount = 0;
    // From an accepted press until its video is taken from the camera, fails, or is lost.
    bool m_recording = false;
    // Counts the recordings started and lost, so a camera call that ends after its recording was lost
    // changes nothing.
    quint64 m_attempt = 0;
    QString m_videoFile; // of the recording under way
    bool m_left = false;
};

} // namespace ekyc
