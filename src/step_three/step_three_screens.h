#pragma once

#include <QObject>

namespace ekyc {

class DocumentCaptureScreenState;
class EKycModule;
class LivenessScreenState;

// Makes the state of each step-three screen that has one, wired to the module. A screen asks for
// its own when it is created; the state is the screen item's child and goes with it (QML never
// collects an object that has a parent).
class StepThreeScreens : public QObject {
    Q_OBJECT

public:
    explicit StepThreeScreens(EKycModule &module, QObject *parent = nullptr);

    // The state of one document capture screen, `screen`, for the front side or the back.
    Q_INVOKABLE ekyc::DocumentCaptureScreenState *documentCapture(QObject *screen, bool front);
    // The state of one liveness screen, `screen`.
    Q_INVOKABLE ekyc::LivenessScreenState *liveness(QObject *screen);

private:
    EKycModule &m_module;
};

} // namespace ekyc
