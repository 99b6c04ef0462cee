#pragma once

#include "ekyc/platform.h"
#include "step_three/camera_screen_session.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace ekyc {

class ApiHelper;
class CameraListing;
class DialogService;
class DocumentCaptureScreenState;
class EKycStepThreeLivenessNotifier;
class EKycStepThreeNotifier;
class EventHelper;
class LivenessScreenState;
class Navigator;
class TimerSource;
class ToastHelper;

// Makes the state of each step-three screen that has one, wired to the services it uses. A screen
// asks for its own when it is created; the state is the screen item's child and goes with it (QML
// never collects an object that has a parent). The screens stay on the stack under step four, so
// when the flow leaves step three, their checks are released here.
class StepThreeScreens : public QObject {
    Q_OBJECT

public:
    // Every reference must outlive the states made.
    struct Dependencies {
        CameraScreenSession::Dependencies camera;
        CameraListing &cameraListing;
        EKycStepThreeNotifier &stepThree;
        EKycStepThreeLivenessNotifier &liveness;
        EventHelper &events;
        ToastHelper &toasts;
        Navigator &navigator;
        DialogService &dialogs;
        TimerSource &timers;
        ApiHelper &api;
        QString modelDirectory;
        // Where the liveness videos are written on their way to the service.
        QString videoFolder;
        Platform platform;
    };

    explicit StepThreeScreens(Dependencies dependencies, QObject *parent = nullptr);

    // The state of one document capture screen, `screen`, for the front side or the back.
    Q_INVOKABLE ekyc::DocumentCaptureScreenState *documentCapture(QObject *screen, bool front);
    // The state of one liveness screen, `screen`.
    Q_INVOKABLE ekyc::LivenessScreenState *liveness(QObject *screen);

    // The flow has left step three: every state made that still lives lets its checks go (the document
    // classifier, the face detector and liveness classifier with their worker threads), and the memory they
    // held goes back to the system. A screen shown again makes its own again.
    void releaseChecks();

private:
    Dependencies m_deps;
    QList<QPointer<DocumentCaptureScreenState>> m_captures;
    QList<QPointer<LivenessScreenState>> m_liveness;
};

} // namespace ekyc
