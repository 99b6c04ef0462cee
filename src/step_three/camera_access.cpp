#include "step_three/camera_access.h"

namespace ekyc {

CameraAccess::CameraAccess(CameraPermission &permission, QObject *parent) : QObject(parent), _permission(permission)
{
    // A host may answer from its platform's own thread: the answer is queued to this one then.
    connect(&_permission, &CameraPermission::answered, this, &CameraAccess::onAnswered);
}

void CameraAccess::request()
{
    if (_closed || _asking || isGranted())
        return;
    _asking = true;
    Q_EMIT changed();
    _permission.request();
}

void CameraAccess::close()
{
    _closed = true;
    disconnect(&_permission, nullptr, this, nullptr);
}

void CameraAccess::onAnswered(bool allowed)
{
    // Heard only while asking, or, for a grant given in the system's settings, while refused.
    if (isGranted() || (!_asking && !(isRefused() && allowed)))
        return;
    _asking = false;
    _answer = allowed ? Answer::Granted : Answer::Refused;
    Q_EMIT changed();
    if (allowed)
        Q_EMIT granted();
}

} // namespace ekyc
