#pragma once

#include "ekyc/camera_permission.h"

#include <QObject>

namespace ekyc {

// What one screen has heard of the camera permission: nothing yet, a request on its way, or the
// answer. The screen asks when it starts and, after a refusal, each time the customer asks again.
class CameraAccess : public QObject {
    Q_OBJECT

public:
    explicit CameraAccess(CameraPermission &permission, QObject *parent = nullptr);

    bool isGranted() const { return m_answer == Answer::Granted; }
    // The last answer was a refusal; it stays so while the customer's new request is on its way.
    bool isRefused() const { return m_answer == Answer::Refused; }
    bool isAsking() const { return m_asking; }

    // Asks the permission, unless a request is already on its way, the camera is granted or the
    // screen has gone.
    void request();
    // The screen is going: it asks nothing more, and nothing it hears from now on changes it.
    void close();

Q_SIGNALS:
    void changed();
    // The camera may be opened now; emitted once.
    void granted();

private:
    enum class Answer { None, Granted, Refused };

    void onAnswered(bool allowed);

    CameraPermission &m_permission;
    Answer m_answer = Answer::None;
    bool m_asking = false;
    bool m_closed = false;
};

} // namespace ekyc
