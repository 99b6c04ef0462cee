#pragma once

namespace ekyc {

class ApplicationState;
class CameraPermission;
class CameraService;
class LinkOpener;

// What the module takes from the platform around it. Each one left empty is the module's own:
// the device's cameras (Qt Multimedia), the system's browser (QDesktopServices), the
// application's foreground state (QGuiApplication) and a camera permission that is granted at
// once, as on a desktop (a phone's host gives its own). All given ones must outlive the module.
struct ModuleFacilities {
    CameraService *cameras = nullptr;
    LinkOpener *links = nullptr;
    ApplicationState *applicationState = nullptr;
    CameraPermission *cameraPermission = nullptr;
};

} // namespace ekyc
