#pragma once

namespace ekyc {

class ApplicationState;
class CameraService;
class LinkOpener;

// What the module takes from the platform around it. Each one left empty is the module's own:
// the device's cameras (Qt Multimedia), the system's browser (QDesktopServices) and the
// application's foreground state (QGuiApplication). All given ones must outlive the module.
struct ModuleFacilities {
    CameraService *cameras = nullptr;
    LinkOpener *links = nullptr;
    ApplicationState *applicationState = nullptr;
};

} // namespace ekyc
