#include "camera/qt_camera_devices.h"

namespace ekyc {

namespace {

LensDirection lensDirection(QCameraDevice::Position position)
{
    switch (position) {
    case QCameraDevice::FrontFace:
        return LensDirection::Front;
    case QCameraDevice::BackFace:
        return LensDirection::Back;
    case QCameraDevice::UnspecifiedPosition:
        break;
    }
    return LensDirection::External;
}

} // namespace

CameraDescriptor describeCamera(const QCameraDevice &device, SensorOrientations orientations)
{
    const QString id = QString::fromUtf8(device.id());
    const LensDirection lens = lensDirection(device.position());
    return {id.isEmpty() ? device.description() : id, lens, orientations.of(lens)};
}

std::optional<QCameraDevice> findCameraDevice(const CameraDescriptor &camera, const QList<QCameraDevice> &devices)
{
    std::optional<QCameraDevice> byDescription;
    for (const QCameraDevice &device : devices) {
        if (lensDirection(device.position()) != camera.lensDirection)
            continue;
        if (QString::fromUtf8(device.id()) == camera.name)
            return device;
        if (!byDescription && device.description() == camera.name)
            byDescription = device;
    }
    return byDescription;
}

} // namespace ekyc
