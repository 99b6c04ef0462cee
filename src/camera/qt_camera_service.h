#pragma once

#include "camera/camera_service.h"
#include "camera/qt_camera_devices.h"

namespace ekyc {

// The device's cameras through Qt Multimedia (see QtCameraHandle).
class QtCameraService final : public CameraService {
public:
    // Qt 6.4 does not report the sensor orientation: each camera is listed with its side's, the operator's
    // camera-sensor-orientation-front and -back settings.
    explicit QtCameraService(SensorOrientations orientations = {}) : m_orientations(orientations) {}

    QCoro::Task<QList<CameraDescriptor>> availableCameras() override;
    std::unique_ptr<CameraHandle> open(const CameraDescriptor &camera, ResolutionPreset preset,
                                       bool enableAudio) override;

private:
    SensorOrientations m_orientations;
};

} // namespace ekyc
