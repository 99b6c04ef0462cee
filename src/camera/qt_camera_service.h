#pragma once

#include "camera/camera_service.h"

namespace ekyc {

// The device's cameras through Qt Multimedia (see QtCameraHandle).
class QtCameraService final : public CameraService {
public:
    // Qt 6.4 does not report the sensor orientation: every camera is listed with this one, the operator's
    // camera-sensor-orientation setting (degrees: 0, 90, 180 or 270).
    explicit QtCameraService(int sensorOrientation = 0) : m_sensorOrientation(sensorOrientation) {}

    QCoro::Task<QList<CameraDescriptor>> availableCameras() override;
    std::unique_ptr<CameraHandle> open(const CameraDescriptor &camera, ResolutionPreset preset,
                                       bool enableAudio) override;

private:
    int m_sensorOrientation;
};

} // namespace ekyc
