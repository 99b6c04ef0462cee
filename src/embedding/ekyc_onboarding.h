#pragma once

#include "camera/camera_types.h"
#include "shell/ekyc_module.h"
#include "shell/module_settings.h"

#include <QPointer>
#include <QQmlEngine>

#include <memory>

namespace ekyc {

class HostChannel;
class KeyValueStore;

// What a host app needs to run the onboarding flow: give it the shared key-value store, the
// event channel and the operator's settings (and, optionally, a camera service, link opener or
// foreground state of its own), then show it in a QML engine. The flow's root is
// a window of its own; `module().closeRequested()` tells the host that the customer left.
//
// The host ends a run by destroying this object, never inside a signal of the module (the screen that
// sent it is still running then: queue the deletion). Nothing of the run is left behind: its window
// goes, its requests end (their coroutines with them) and so do the waits for the camera list.
class EKycOnboarding {
public:
    EKycOnboarding(ModuleSettings settings, KeyValueStore &store, HostChannel &hostChannel,
                   ModuleFacilities facilities = {});
    // Takes the window down first, while the state holders it shows still live.
    ~EKycOnboarding();

    // Call at the start of main(), before the QGuiApplication is made: the contract screen's
    // web engine must be set up first.
    static void prepareApplication();

    // Loads the flow's root into `engine` and opens the first screen. The cameras of the camera
    // service are listed in the background once the first frame is on screen (or when the
    // customer reaches the capture screens first, which then wait for the list). Returns the root
    // window, or nullptr (with the QML errors logged) when it cannot be loaded. The engine serves one
    // run: its QML singletons are this run's state holders.
    QObject *show(QQmlEngine &engine);
    // The same, for a host that has listed the cameras itself: the camera service is not asked.
    QObject *show(QQmlEngine &engine, const QList<CameraDescriptor> &cameras);

    EKycModule &module() { return *m_module; }

private:
    QObject *load(QQmlEngine &engine);

    std::unique_ptr<EKycModule> m_module;
    std::unique_ptr<QQmlComponent> m_root;
    QPointer<QObject> m_window;
};

} // namespace ekyc
