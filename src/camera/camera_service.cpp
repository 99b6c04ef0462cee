#include "camera/camera_service.h"

#include "foundation/logging.h"

namespace ekyc {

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

} // namespace ekyc
