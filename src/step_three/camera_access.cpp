#include "step_three/camera_access.h"

namespace ekyc {

CameraAccess::CameraAccess(CameraPermission &permission, QObject *parent) : QObject(parent), m_permission(permission)
{
    // A host may answer from its platform's own thread: the answer is queued to this one then.
    connect(&m_permission, &CameraPermission::answered, this, &CameraAccess::onAnswered);
}

void CameraAccess::request()
{
    if (m_closed || m_asking || isGranted())
        return;
    m_asking = true;
    Q_EMIT changed();
    m_permission.request();
}

void CameraAccess::close()
{
    m_closed = true;
    disconnect(&m_permission, nullptr, this, nullptr);
}

void CameraAccess::onAnswered(bool allowed)
{
    // Heard only while asking, or, for a grant given in the system's settings, while refused.
    if (isGranted() || (!m_asking && !(isRefused() && allowed)))
        return;
    m_asking = false;
    m_answer = allowed ? Answer::Granted : Answer::Refused;
    Q_EMIT changed();
    if (allowed)
        Q_EMIT granted();
}

} // namespace ekyc
