#pragma once

#include "ekyc/camera_permission.h"

namespace ekyc {

// A desktop asks nobody for its cameras: every request is granted at once. A phone build uses it
// too when the host gives no permission of its own; a refused camera then only fails to open.
class DesktopCameraPermission final : public CameraPermission {
    Q_OBJECT

public:
    using CameraPermission::CameraPermission;
    void request() override;
};

} // namespace ekyc
