#pragma once

#include "camera/camera_service.h"

// The device's cameras through Qt Multimedia. Qt does not report the sensor orientation, so every
// camera is taken as upright (0 degrees).
class QtCameraService final : public CameraService {
public:
    QCoro::Task<QList<CameraDescriptor>> availableCameras() override;
    std::unique_ptr<CameraHandle> open(const CameraDescriptor &camera, ResolutionPreset preset,
                                       bool enableAudio) override;
};
