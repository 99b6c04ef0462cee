#pragma once

#include "ekyc/camera_types.h"
#include "ekyc/export.h"
#include "ekyc/module_facilities.h"
#include "ekyc/module_settings.h"

#include <QList>
#include <QObject>

#include <memory>

class QQmlEngine;
class QQuickItem;

namespace ekyc {

class HostChannel;
class KeyValueStore;

// One run of the onboarding flow inside a host app. Give it the operator's settings, the key-value
// store and the "event" channel it shares with the host (and, optionally, a camera service, link
// opener, foreground state or camera permission of the host's own); then place the flow where the
// host wants it:
//
//   QML host:  onboarding.install(engine), then `EKycFlow { anchors.fill: parent }` (import EKyc)
//              in the host's own window, stack or tab; the flow starts when the item is made.
//   C++ host:  onboarding.createFlow(engine, parentItem), an item that fills parentItem.
//   Its own window (desktop): onboarding.show(engine).
//
// The engine serves one run: its QML singletons are this run's state holders. The host ends the
// run by destroying this object, never inside one of its signals (queue the deletion): the flow's
// item goes first, every request still on its way ends and no camera list is waited for any more.
class EKYC_EXPORT EKycOnboarding : public QObject {
    Q_OBJECT

public:
    // The store and the channel (and any facility given) belong to the host and must outlive this run.
    EKycOnboarding(ModuleSettings settings, KeyValueStore &store, HostChannel &hostChannel,
                   ModuleFacilities facilities = {}, QObject *parent = nullptr);
    ~EKycOnboarding() override;

    // Call at the start of main(), before the QGuiApplication is made: the contract screen's web
    // view needs OpenGL contexts shared from the start.
    static void prepareApplication();

    // Makes this run the one that the `EKycFlow` items of `engine` show. Once per engine, before the
    // engine loads QML that holds the flow.
    void install(QQmlEngine &engine);
    // Installs the run into `engine` and makes the flow's item as a child of `parent`, filling it.
    // Returns nullptr (with the QML errors logged) when it cannot be made.
    QQuickItem *createFlow(QQmlEngine &engine, QQuickItem *parent);
    // Installs the run into `engine` and shows the flow in a phone-sized window of its own, which it
    // returns (nullptr when it cannot be made).
    QObject *show(QQmlEngine &engine);

    // For a host that has listed the cameras itself; call before the flow is shown. The camera
    // service is then never asked for its list. Otherwise the cameras are listed in the background
    // once the flow's first frame is on screen.
    void useCameras(const QList<CameraDescriptor> &cameras);

Q_SIGNALS:
    // The customer left the flow (backed out of its first screen); the host takes over again.
    void closeRequested();

private:
    friend class OnboardingAccess;
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace ekyc
