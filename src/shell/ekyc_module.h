#pragma once

#include "apis/api_helper.h"
#include "apis/device_info.h"
#include "apis/failure_reporter.h"
#include "apis/step_four_api.h"
#include "apis/step_one_api.h"
#include "apis/step_two_api.h"
#include "camera/camera_listing.h"
#include "camera/camera_service.h"
#include "camera/qt_camera_service.h"
#include "ekyc/module_facilities.h"
#include "ekyc/module_settings.h"
#include "foundation/application_state.h"
#include "foundation/camera_permission.h"
#include "foundation/link_opener.h"
#include "foundation/timer_source.h"
#include "helpers/event_helper.h"
#include "helpers/toast_helper.h"
#include "shell/dialog_service.h"
#include "shell/navigator.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QTemporaryDir>

#include <memory>

namespace ekyc {

class EKycStepOneNotifier;
class EKycOTPNotifier;
class StepOneOtp;
class FinalStepOtp;
class FeeDetailModalNotifier;
class EKycStepTwoNotifier;
class EKycStepFourNotifier;
class EKycStepThreeNotifier;
class DocumentReviewActions;
class EKycStepThreeLivenessNotifier;
class StepThreeScreens;
class ConfirmationLinks;
class HostChannel;
class KeyValueStore;

// The composition root: builds every long-lived piece of the module once and wires it. The
// step state holders are made the first time a screen asks for them and live as long as the
// module. A host app makes one of these per run of the flow.
class EKycModule : public QObject {
    Q_OBJECT

public:
    // The store and the channel belong to the host and must outlive the module. `views` finds
    // each screen's view; by default the module's own QML resources. `timers` is the clock of
    // the screens' countdowns (it must outlive the module); by default the Qt event loop's.
    EKycModule(ModuleSettings settings, KeyValueStore &store, HostChannel &hostChannel,
               StackNavigator::ViewResolver views = StackNavigator::moduleResources(QStringLiteral("/EKyc")),
               TimerSource *timers = nullptr, ModuleFacilities facilities = {}, QObject *parent = nullptr);
    ~EKycModule() override;

    // Shows the first screen. The cameras are listed when cameraListing() is started (the embedding
    // does so after the first frame) or when step three first needs them.
    void start();
    // Shows the first screen, for a host that has listed the cameras itself: the service is not asked.
    void start(const QList<CameraDescriptor> &cameras);

    const ModuleSettings &settings() const { return m_settings; }
    StackNavigator &navigator() { return m_navigator; }
    ModalDialogService &dialogs() { return m_dialogs; }
    ToastHelper &toasts() { return m_toasts; }
    EventHelper &events() { return m_events; }
    TimerSource &timers() { return m_timers; }
    ApiHelper &api() { return m_api; }
    CameraService &cameras() { return m_cameras; }
    // The cameras of this run, listed once in the background.
    CameraListing &cameraListing() { return m_cameraListing; }
    LinkOpener &links() { return m_links; }
    ApplicationState &applicationState() { return m_applicationState; }
    // A folder only this user can read, removed with the module: the pictures and the video on their way to the
    // service. Empty when it could not be made; writing there then fails and the upload says so.
    QString privateFolder() const { return m_privateFolder.isValid() ? m_privateFolder.path() : QString(); }

    EKycStepOneNotifier &stepOneNotifier();
    EKycOTPNotifier &otpNotifier();
    FeeDetailModalNotifier &feeDetailModalNotifier();
    EKycStepTwoNotifier &stepTwoNotifier();
    EKycStepFourNotifier &stepFourNotifier();
    EKycStepThreeNotifier &stepThreeNotifier();
    DocumentReviewActions &documentReviewActions();
    EKycStepThreeLivenessNotifier &stepThreeLivenessNotifier();
    // Makes the states of the step-three screens that have one.
    StepThreeScreens &stepThreeScreens();
    // What the confirmation screen's links open.
    ConfirmationLinks &confirmationLinks();

Q_SIGNALS:
    // The customer left the flow; the host takes over again.
    void closeRequested();

private:
    // Releases the step-three screens' checks once the flow goes on past step three (or back before it).
    void followStepThree();

    ModuleSettings m_settings;
    KeyValueStore &m_store;
    QNetworkAccessManager m_network;
    SystemDeviceInfo m_deviceInfo;
    ToastHelper m_toasts;
    FailureReporter m_failureReporter{m_toasts};
    EventHelper m_events;
    QtTimerSource m_qtTimers;
    TimerSource &m_timers;
    QtCameraService m_deviceCameras;
    CameraService &m_cameras;
    CameraListing m_cameraListing;
    DesktopLinkOpener m_desktopLinks;
    LinkOpener &m_links;
    QtApplicationState m_qtApplicationState;
    ApplicationState &m_applicationState;
    DesktopCameraPermission m_desktopCameraPermission;
    CameraPermission &m_cameraPermission;
    QTemporaryDir m_privateFolder;
    StackNavigator m_navigator;
    ModalDialogService m_dialogs;
    ApiHelper m_api;
    StepOneApi m_stepOneApi;
    StepTwoApi m_stepTwoApi;
    StepFourApi m_stepFourApi;

    std::unique_ptr<EKycStepOneNotifier> m_stepOne;
    std::unique_ptr<StepOneOtp> m_stepOneOtp;
    std::unique_ptr<FinalStepOtp> m_finalStepOtp;
    std::unique_ptr<EKycOTPNotifier> m_otp;
    std::unique_ptr<FeeDetailModalNotifier> m_feeDetailModal;
    std::unique_ptr<EKycStepTwoNotifier> m_stepTwo;
    std::unique_ptr<EKycStepFourNotifier> m_stepFour;
    std::unique_ptr<EKycStepThreeNotifier> m_stepThree;
    std::unique_ptr<DocumentReviewActions> m_documentReviewActions;
    std::unique_ptr<EKycStepThreeLivenessNotifier> m_stepThreeLiveness;
    std::unique_ptr<StepThreeScreens> m_stepThreeScreens;
    std::unique_ptr<ConfirmationLinks> m_confirmationLinks;
    bool m_inStepThree = false; // one of step three's screens is on top
};

} // namespace ekyc
