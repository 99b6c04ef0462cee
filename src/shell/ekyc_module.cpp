#include "shell/ekyc_module.h"

#include "ekyc_otp/ekyc_otp_notifier.h"
#include "ekyc_otp/final_step_otp.h"
#include "ekyc_otp/step_one_otp.h"
#include "shell/routes.h"
#include "step_four/confirm/confirmation_links.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_three/document_review_actions.h"
#include "step_three/ekyc_step_three_liveness_notifier.h"
#include "step_three/ekyc_step_three_notifier.h"
#include "step_three/step_three_screens.h"
#include "step_two/ekyc_step_two_notifier.h"
#include "step_two/fee_modal/fee_detail_modal_notifier.h"

namespace ekyc {

EKycModule::EKycModule(ModuleSettings settings, KeyValueStore &store, HostChannel &hostChannel,
                       StackNavigator::ViewResolver views, TimerSource *timers, ModuleFacilities facilities,
                       QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_store(store), m_deviceInfo(m_settings.platform),
      m_events(hostChannel), m_timers(timers ? *timers : m_qtTimers),
      m_deviceCameras({m_settings.cameraSensorOrientationFront, m_settings.cameraSensorOrientationBack}),
      m_cameras(facilities.cameras ? *facilities.cameras : m_deviceCameras), m_cameraListing(m_cameras),
      m_links(facilities.links ? *facilities.links : m_desktopLinks),
      m_applicationState(facilities.applicationState ? *facilities.applicationState : m_qtApplicationState),
      m_cameraPermission(facilities.cameraPermission ? *facilities.cameraPermission : m_desktopCameraPermission),
      m_navigator(std::move(views)), m_api(m_network, m_store, m_deviceInfo, m_failureReporter, m_settings),
      m_stepOneApi(m_api, m_settings), m_stepTwoApi(m_api), m_stepFourApi(m_api)
{
    // Never follow a redirect from https to http; the service's answers carry the token.
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_network.setStrictTransportSecurityEnabled(true);
    connect(&m_navigator, &StackNavigator::moduleCloseRequested, this, &EKycModule::closeRequested);
    connect(&m_navigator, &StackNavigator::stackChanged, this, &EKycModule::followStepThree);
}

EKycModule::~EKycModule()
{
    // Ended while the module is whole, the coroutines waiting for an answer end with their failure instead of staying
    // suspended for good, their frames leaked; and what their failure sets off sends nothing more.
    m_api.cancelRequests();
}

void EKycModule::start()
{
    m_navigator.start(Routes::stepOne());
}

void EKycModule::start(const QList<CameraDescriptor> &cameras)
{
    m_cameraListing.provide(cameras);
    start();
}

void EKycModule::followStepThree()
{
    // Step three's screens stay on the stack under the ones after it, for the way back; their checks
    // (the models, the workers, the memory they hold) are made again only if a screen shows again.
    const bool inStepThree = m_navigator.depth() > 0 && Screen::inStepThree(m_navigator.stack().constLast().screen);
    if (std::exchange(m_inStepThree, inStepThree) && !inStepThree && m_stepThreeScreens)
        m_stepThreeScreens->releaseChecks();
}

EKycStepOneNotifier &EKycModule::stepOneNotifier()
{
    if (!m_stepOne)
        m_stepOne = std::make_unique<EKycStepOneNotifier>(
            EKycStepOneNotifier::Dependencies{m_stepOneApi, m_store, m_navigator, m_dialogs, m_toasts});
    return *m_stepOne;
}

EKycOTPNotifier &EKycModule::otpNotifier()
{
    if (!m_otp) {
        const OnboardingSession &session = stepOneNotifier().session();
        m_stepOneOtp = std::make_unique<StepOneOtp>(
            StepOneOtp::Dependencies{m_stepOneApi, session, m_store, m_navigator, m_dialogs, m_toasts});
        m_finalStepOtp =
            std::make_unique<FinalStepOtp>(FinalStepOtp::Dependencies{m_stepFourApi, session, m_navigator});
        m_otp = std::make_unique<EKycOTPNotifier>(
            EKycOTPNotifier::Dependencies{*m_stepOneOtp, *m_finalStepOtp, m_navigator, m_toasts});
    }
    return *m_otp;
}

FeeDetailModalNotifier &EKycModule::feeDetailModalNotifier()
{
    if (!m_feeDetailModal)
        m_feeDetailModal = std::make_unique<FeeDetailModalNotifier>();
    return *m_feeDetailModal;
}

EKycStepTwoNotifier &EKycModule::stepTwoNotifier()
{
    if (!m_stepTwo)
        m_stepTwo = std::make_unique<EKycStepTwoNotifier>(
            EKycStepTwoNotifier::Dependencies{m_stepTwoApi, stepOneNotifier(), m_navigator});
    return *m_stepTwo;
}

EKycStepFourNotifier &EKycModule::stepFourNotifier()
{
    if (!m_stepFour)
        m_stepFour = std::make_unique<EKycStepFourNotifier>(EKycStepFourNotifier::Dependencies{
            [this] { return StepFourApi(m_api); }, m_navigator, m_dialogs, m_toasts, m_timers, m_api.getUrl()});
    return *m_stepFour;
}

EKycStepThreeNotifier &EKycModule::stepThreeNotifier()
{
    if (!m_stepThree)
        m_stepThree = std::make_unique<EKycStepThreeNotifier>(EKycStepThreeNotifier::Dependencies{
            m_api, m_navigator, m_toasts, m_links, privateFolder(), m_settings.generalTermsUrl});
    return *m_stepThree;
}

DocumentReviewActions &EKycModule::documentReviewActions()
{
    if (!m_documentReviewActions)
        m_documentReviewActions = std::make_unique<DocumentReviewActions>(stepThreeNotifier(), m_navigator);
    return *m_documentReviewActions;
}

EKycStepThreeLivenessNotifier &EKycModule::stepThreeLivenessNotifier()
{
    if (!m_stepThreeLiveness)
        m_stepThreeLiveness =
            std::make_unique<EKycStepThreeLivenessNotifier>(EKycStepThreeLivenessNotifier::Dependencies{m_navigator});
    return *m_stepThreeLiveness;
}

StepThreeScreens &EKycModule::stepThreeScreens()
{
    if (!m_stepThreeScreens)
        m_stepThreeScreens = std::make_unique<StepThreeScreens>(
            StepThreeScreens::Dependencies{{m_cameras, m_applicationState, m_cameraPermission},
                                           m_cameraListing,
                                           stepThreeNotifier(),
                                           stepThreeLivenessNotifier(),
                                           m_events,
                                           m_toasts,
                                           m_navigator,
                                           m_dialogs,
                                           m_timers,
                                           m_api,
                                           m_settings.modelDirectory,
                                           privateFolder(),
                                           m_settings.platform});
    return *m_stepThreeScreens;
}

ConfirmationLinks &EKycModule::confirmationLinks()
{
    if (!m_confirmationLinks)
        m_confirmationLinks = std::make_unique<ConfirmationLinks>(
            m_links, m_toasts, m_navigator,
            ConfirmationLinks::Documents{m_settings.paymentAccountTermsUrl, m_settings.debitCardTermsUrl,
                                         m_settings.eBankingTermsUrl});
    return *m_confirmationLinks;
}

} // namespace ekyc
