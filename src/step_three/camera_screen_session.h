#pragma once

#include "camera/camera_listing.h"
#include "camera/camera_service.h"
#include "foundation/application_state.h"
#include "step_three/camera_access.h"

#include <QObject>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace ekyc {

// The camera of one capture or liveness screen: whether the customer lets the screen use it, which
// camera is open, whether its preview shows, the switch between the two entries, and the screen
// going out of sight and back (the app in the background, or the screen under the next one). The
// screen's state owns one from the screen's start to its removal; the camera goes with it.
class CameraScreenSession : public QObject {
    Q_OBJECT
    Q_PROPERTY(ekyc::CameraHandle *controller READ controller NOTIFY changed)
    Q_PROPERTY(bool isCameraInitialized READ isCameraInitialized NOTIFY changed)
    Q_PROPERTY(bool cameraToggle READ cameraToggle NOTIFY changed)
    // The customer refused the camera: the screen says so and offers to ask again.
    Q_PROPERTY(bool isCameraRefused READ isCameraRefused NOTIFY changed)
    // A request for the camera is on its way (the system may be asking the customer).
    Q_PROPERTY(bool isAskingPermission READ isAskingPermission NOTIFY changed)

public:
    struct Dependencies {
        CameraService &cameraService;
        ApplicationState &applicationState;
        CameraPermission &permission;
    };
    struct Options {
        ResolutionPreset preset = ResolutionPreset::High;
        bool enableAudio = false;
    };

    // Every frame of an initialised camera goes to onFrame, on this object's thread. `cameras` must
    // outlive the session.
    CameraScreenSession(Dependencies dependencies, CameraListing &cameras, Options options,
                        CameraHandle::FrameCallback onFrame, QObject *parent = nullptr);
    ~CameraScreenSession() override;

    CameraHandle *controller() const { return m_controller.get(); }
    bool isCameraInitialized() const { return m_isCameraInitialized; }
    bool cameraToggle() const { return m_cameraToggle; }
    bool isCameraRefused() const { return m_access.isRefused(); }
    bool isAskingPermission() const { return m_access.isAsking(); }
    const QList<CameraDescriptor> &cameras() const { return m_cameras.cameras(); }

    // The camera a screen asking for `index` gets: that entry, entry 0 on a device with fewer
    // cameras, none on a device without any (or while the cameras are still being listed).
    std::optional<CameraDescriptor> entry(int index) const;

    bool isListed() const { return m_cameras.isFinished(); }
    // Runs `action` once the cameras are listed (now if they are), unless the screen has left by then.
    void whenListed(std::function<void()> action);

    // The screen has started: asks for the camera, and opens entry(index) once it is granted.
    void start(int index);
    // The customer asks for the refused camera again.
    Q_INVOKABLE void askPermission();
    // Opens entry(index) when there is one, once the cameras are listed. The camera must be granted.
    QCoro::Task<> openEntry(int index);
    // Disposes the open camera, opens `descriptor` and initialises it; a camera error is logged and
    // leaves the preview hidden. Completes when the camera is ready or has failed.
    QCoro::Task<> onNewCameraSelected(CameraDescriptor descriptor);
    // Hides the preview and opens entry 0 when the toggle is set, entry 1 when it is clear, then
    // inverts the toggle. The first press thus reopens entry 0. Nothing until the camera is granted.
    Q_INVOKABLE void switchCamera();
    // Another screen has been opened over this one, or this one shows again. A covered screen holds
    // no camera: the camera stops filming the customer, and the screen's checks stop, while they are
    // on the screens that follow. The camera it had reopens when it shows again.
    Q_INVOKABLE void setCovered(bool covered);
    // The screen is being removed: the camera is disposed and nothing reopens it.
    void leave();
    // The flow has left step three and the screen has let its checks go: checksWanted() once its
    // camera is back.
    void releaseChecks() { m_checksReleased = true; }
    bool checksReleased() const { return m_checksReleased; }

Q_SIGNALS:
    void changed();
    // Shown again after releaseChecks(), with its camera: the screen makes its checks again.
    void checksWanted();

private:
    void setCameraInitialized(bool initialised);
    // The customer can see the screen: the app is in the foreground and nothing covers the screen.
    bool isSeen() const { return !m_covered && m_dependencies.applicationState.isActive(); }
    // Releases an initialised camera while the screen is out of sight, and reopens it on return.
    void followSight();
    void disposeController();

    Dependencies m_dependencies;
    CameraListing &m_cameras;
    const Options m_options;
    const CameraHandle::FrameCallback m_onFrame;
    CameraAccess m_access;
    int m_entryIndex = 0; // the entry the screen opens once the camera is granted
    std::unique_ptr<CameraHandle> m_controller;
    bool m_isCameraInitialized = false;
    bool m_cameraToggle = true;
    bool m_left = false;
    bool m_covered = false;
    bool m_checksReleased = false;
    // Set while the screen is out of sight after an initialised camera was disposed for it.
    std::optional<CameraDescriptor> m_reopenOnReturn;
    // Counts the cameras opened, so an initialisation that ends after a newer camera was opened is ignored.
    quint64 m_generation = 0;
};

} // namespace ekyc
