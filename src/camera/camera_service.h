#pragma once

#include "ekyc/camera_service.h"

#include <QCoroTask>

namespace ekyc {

// The start-up listing: a camera error is logged and the module goes on without cameras;
// any other failure propagates and ends start-up.
QCoro::Task<QList<CameraDescriptor>> listCamerasAtStartUp(CameraService &service);

} // namespace ekyc
