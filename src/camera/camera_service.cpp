#include "camera/camera_service.h"

#include "shell/logging.h"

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

QCoro::Task<QList<CameraDescriptor>> listCamerasAtStartUp(CameraService &service)
{
    try {
        co_return co_await service.availableCameras();
    } catch (const CameraError &error) {
        qCDebug(lcCamera).noquote() << QStringLiteral("Error in fetching the cameras: ") +
                                           QString::fromUtf8(error.what());
    }
    co_return QList<CameraDescriptor>();
}
