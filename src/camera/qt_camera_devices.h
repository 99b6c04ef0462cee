#pragma once

#include "ekyc/camera_types.h"

#include <QCameraDevice>
#include <QList>

#include <optional>

namespace ekyc {

// How far the device's front and back sensors are turned, in degrees (0, 90, 180 or 270). A camera that does not
// say which way it faces is taken as a back one, as a descriptor is by default.
struct SensorOrientations {
    int front = 0;
    int back = 0;

    int of(LensDirection lens) const { return lens == LensDirection::Front ? front : back; }
};

// A device camera as the module lists it. Its name is Qt's device id (the description when a backend gives no id),
// the one thing that tells apart two cameras on the same side. Qt 6.4 reports no sensor orientation, so each camera
// gets the operator's for its side; on Android QCameraDevice::correctionAngle() gives it from Qt 6.7 and should then
// win.
CameraDescriptor describeCamera(const QCameraDevice &device, SensorOrientations orientations);

// The device a descriptor names, facing its way: by id, else by description (descriptors made elsewhere).
std::optional<QCameraDevice> findCameraDevice(const CameraDescriptor &camera, const QList<QCameraDevice> &devices);

} // namespace ekyc
