#pragma once

#include "camera/camera_types.h"

#include <QCoroTask>

// What the module needs of the device's camera service. Opening, preview, frames and
// recording join this interface with the capture screens.
class CameraService {
public:
    virtual ~CameraService() = default;
    // In the service's order. Fails with CameraError when the service cannot list them.
    virtual QCoro::Task<QList<CameraDescriptor>> availableCameras() = 0;
};

// Qt Multimedia's view of the cameras. Qt does not report the sensor orientation, so every
// camera is taken as upright (0 degrees).
class QtCameraService final : public CameraService {
public:
    QCoro::Task<QList<CameraDescriptor>> availableCameras() override;
};

// The start-up listing: a camera error is logged and the module goes on without cameras;
// any other failure propagates and ends start-up.
QCoro::Task<QList<CameraDescriptor>> listCamerasAtStartUp(CameraService &service);
