#include "camera/qt_camera_service.h"

#include "camera/qt_camera_devices.h"
#include "camera/qt_camera_handle.h"

#include <QMediaDevices>

namespace ekyc {

QCoro::Task<QList<CameraDescriptor>> QtCameraService::availableCameras()
{
    QList<CameraDescriptor> cameras;
    for (const QCameraDevice &device : QMediaDevices::videoInputs())
        cameras.append(describeCamera(device, m_orientations));
    co_return cameras;
}

std::unique_ptr<CameraHandle> QtCameraService::open(const CameraDescriptor &camera, ResolutionPreset preset,
                                                    bool enableAudio)
{
    return std::make_unique<QtCameraHandle>(camera, preset, enableAudio);
}

} // namespace ekyc
