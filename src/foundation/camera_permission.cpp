#include "foundation/camera_permission.h"

namespace ekyc {

void DesktopCameraPermission::request()
{
    Q_EMIT answered(true);
}

} // namespace ekyc
