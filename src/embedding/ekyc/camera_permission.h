#pragma once

#include "ekyc/export.h"

#include <QObject>

namespace ekyc {

// Whether the customer lets the module use the camera. Qt 6.4 has no permission API, so whoever
// knows the platform answers: on a phone the host (Android's runtime CAMERA permission, iOS's
// AVCaptureDevice authorisation), on a desktop the module's own, which grants at once.
//
// A capture or liveness screen calls request() before it opens its camera, and again each time the
// customer, shown the refusal, asks for the camera once more. The answer is answered(granted): at
// once, inside request(), or later (once the system's own dialog is closed), from any thread; the
// module hears it on the thread that runs the flow. One answer serves every request made before
// it, and a request may come while an earlier one is still unanswered. A grant emitted unasked
// (the customer allowed the camera in the system's settings) opens the camera of a screen that
// shows the refusal. A screen that has gone ignores what comes after it.
class EKYC_EXPORT CameraPermission : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    virtual void request() = 0;

Q_SIGNALS:
    void answered(bool granted);
};

} // namespace ekyc
