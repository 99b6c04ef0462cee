#pragma once

#include "ekyc/camera_types.h"

#include <QCameraDevice>
#include <QList>

#include <optional>

namespace ekyc {

// A device camera as the module lists it. Its name is Qt's device id (the description when a backend gives no id),
// the one thing that tells apart two cameras on the same side. Qt 6.4 reports no sensor orientation, so every
// camera gets the operator's `sensorOrientation`; on Android QCameraDevice::correctionAngle() gives it from Qt 6.7
// and should then win.
CameraDescriptor describeCamera(const QCameraDevice &device, int sensorOrientation);

// The device a descriptor names, facing its way: by id, else by description (descriptors made elsewhere).
std::optional<QCameraDevice> findCameraDevice(const CameraDescriptor &camera, const QList<QCameraDevice> &devices);

} // namespace ekyc
