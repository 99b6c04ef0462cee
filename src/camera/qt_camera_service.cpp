#include "camera/qt_camera_service.h"

#include <QCameraDevice>
#include <QMediaDevices>

QCoro::Task<QList<CameraDescriptor>> QtCameraService::availableCameras()
{
    QList<CameraDescriptor> cameras;
    for (const QCameraDevice &device : QMediaDevices::videoInputs()) {
        const auto direction = [&] {
            switch (device.position()) {
            case QCameraDevice::FrontFace:
                return LensDirection::Front;
            case QCameraDevice::BackFace:
                return LensDirection::Back;
            case QCameraDevice::UnspecifiedPosition:
                break;
            }
            return LensDirection::External;
        }();
        cameras.append({device.description(), direction, 0});
    }
    co_return cameras;
}

std::unique_ptr<CameraHandle> QtCameraService::open(const CameraDescriptor &, ResolutionPreset, bool)
{
    throw CameraError("the device camera is not available in this build");
}
