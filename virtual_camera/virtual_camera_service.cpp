#include "virtual_camera/virtual_camera_service.h"

#include "virtual_camera/footage_source.h"
#include "virtual_camera/virtual_camera_handle.h"

#include <stdexcept>

namespace ekyc {

VirtualCameraService::VirtualCameraService(VirtualCameraOptions options)
    : m_options(std::move(options)), m_board(std::make_shared<FootageBoard>(m_options.footage))
{
    if (m_options.rowPadding < 0)
        throw std::invalid_argument("row padding cannot be negative");
    if (!(m_options.pictureFrameRate > 0))
        throw std::invalid_argument("pictures need a positive frame rate");
}

const QList<CameraDescriptor> &VirtualCameraService::cameras(VirtualPhone phone)
{
    static const QString documents = QStringLiteral("Virtual camera for documents");
    static const QString face = QStringLiteral("Virtual camera for the face");
    static const QList<CameraDescriptor> upright{{documents, LensDirection::Back, 0}, {face, LensDirection::Front, 0}};
    // A portrait phone's sensors lie along its long side: the back one turned a quarter clockwise, the front one,
    // facing the other way, a quarter counterclockwise.
    static const QList<CameraDescriptor> portrait{{documents, LensDirection::Back, 90},
                                                  {face, LensDirection::Front, 270}};
    return phone == VirtualPhone::Portrait ? portrait : upright;
}

QSize VirtualCameraService::frameSize(ResolutionPreset preset)
{
    return preset == ResolutionPreset::High ? QSize(1280, 720) : QSize(640, 480);
}

QCoro::Task<QList<CameraDescriptor>> VirtualCameraService::availableCameras()
{
    co_return QList<CameraDescriptor>(cameras(m_options.phone)); // a copy: QCoro moves from a returned lvalue
}

std::unique_ptr<CameraHandle> VirtualCameraService::open(const CameraDescriptor &camera, ResolutionPreset preset, bool)
{
    const qsizetype entry = cameras(m_options.phone).indexOf(camera);
    if (entry < 0)
        throw CameraError(QStringLiteral("the virtual camera has no camera \"%1\"").arg(camera.name).toStdString());
    return std::make_unique<VirtualCameraHandle>(
        camera, VirtualCameraHandle::Setup{
                    int(entry),
                    FrameLayout(frameSize(preset), m_options.layout, m_options.rowPadding, camera.sensorOrientation),
                    m_options.pictureFrameRate, m_board});
}

void VirtualCameraService::setFootage(int entry, const QString &path)
{
    if (entry < 0 || entry > 1)
        throw std::out_of_range("the virtual camera has entries 0 and 1");
    Footage::at(path);
    m_board->setFootage(entry, path);
}

} // namespace ekyc
