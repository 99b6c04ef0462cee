#include "step_three/document_capture_screen_state.h"

#include "foundation/logging.h"
#include "helpers/event_helper.h"
#include "helpers/toast_helper.h"
#include "identity_checks/ai_service/runtime/interpreter.h"
#include "identity_checks/utils/image_utils.h"
#include "shell/navigator.h"
#include "step_three/ekyc_step_three_notifier.h"

namespace ekyc {

DocumentCaptureScreenState::DocumentCaptureScreenState(Dependencies dependencies, Side side, CameraListing &cameras,
                                                       QObject *parent)
    : QObject(parent), m_dependencies(std::move(dependencies)), m_side(side),
      // The back screen leaves audio at the camera service's default, which is on.
      m_session(m_dependencies.camera, cameras, {ResolutionPreset::High, side == Side::Back},
                [this](const CameraFrame &frame) { m_treskCameraImage = frame; })
{
    // A press takes only what the shown camera delivered: the frame of a camera released (out of sight,
    // switched) is from before, and the customer may have moved the card since.
    connect(&m_session, &CameraScreenSession::changed, this, [this] {
        if (!m_session.isCameraInitialized())
            m_treskCameraImage.reset();
    });
    connect(&m_session, &CameraScreenSession::checksWanted, this, [this] {
        if (!m_screenSize.isEmpty())
            initTRESKSDK(m_screenSize);
    });
}

DocumentCaptureScreenState::~DocumentCaptureScreenState()
{
    leave();
}

void DocumentCaptureScreenState::start()
{
    if (m_side == Side::Front) {
        qCDebug(lcStepThree) << "ON CAMERA INIT";
        m_dependencies.events.send(QStringLiteral("step_three"), QStringLiteral("step three front camera"));
    }
    m_session.start(0);
}

void DocumentCaptureScreenState::initTRESKSDK(QSizeF screenSize)
{
    m_screenSize = screenSize;
    if (m_isSdkReady || m_session.checksReleased())
        return;
    if (!m_session.isListed()) {
        // The check turns frames by the camera's orientation, which the listing gives.
        m_session.whenListed([this, screenSize] { initTRESKSDK(screenSize); });
        return;
    }
    const std::optional<CameraDescriptor> camera = m_session.entry(0);
    const SdkConfig config{screenSize, MaskView{16, 210, screenSize.width() - 32, 228},
                           m_side == Side::Front ? ValidationStep::CARDFRONT : ValidationStep::CARDBACK,
                           camera.value_or(CameraDescriptor{}), m_dependencies.platform};
    try {
        m_cardValidation = std::make_unique<CardValidation>(config, m_callback, m_dependencies.modelDirectory);
    } catch (const ConfigError &error) {
        // Not laid out yet: the next size the screen reports tries again.
        qCDebug(lcStepThree).noquote() << "document check not built:" << error.what();
        return;
    }
    if (m_side == Side::Front)
        qCDebug(lcStepThree) << "initTRESKSDK";
    m_isSdkReady = true;
    Q_EMIT isSdkReadyChanged();
}

void DocumentCaptureScreenState::takePicture()
{
    if (!m_treskCameraImage || !m_cardValidation)
        return;
    m_dependencies.stepThree.notifyFrameTaken();
    try {
        m_cardValidation->detect(*m_treskCameraImage);
    } catch (const CameraError &error) {
        m_dependencies.toasts.showError(QStringLiteral("Error occured while taking picture: ") +
                                        QString::fromUtf8(error.what()));
    } catch (const FrameError &error) {
        // A frame the camera broke says nothing the customer could act on: the screen stays as it
        // was and the next press takes a newer frame. The reason is for whoever reads the log.
        qCWarning(lcStepThree).noquote() << "camera frame not converted:" << error.what();
    } catch (const InferenceError &error) {
        // The document model is still loading (or failed to): the press has no visible effect.
        qCDebug(lcStepThree).noquote() << "picture not classified:" << error.what();
    }
}

void DocumentCaptureScreenState::onBackPressed()
{
    m_dependencies.navigator.close();
}

void DocumentCaptureScreenState::leave()
{
    if (std::exchange(m_left, true))
        return;
    if (m_side == Side::Front)
        qCDebug(lcStepThree) << "ON CAMERA DISPOSE";
    m_session.leave();
}

void DocumentCaptureScreenState::releaseChecks()
{
    if (m_left)
        return;
    m_session.releaseChecks();
    m_cardValidation.reset();
    if (std::exchange(m_isSdkReady, false))
        Q_EMIT isSdkReadyChanged();
}

void DocumentCaptureScreenState::Callback::takePicture(const QImage &image, CardValidationClass result, bool isValid)
{
    EKycStepThreeNotifier &stepThree = m_screen.m_dependencies.stepThree;
    const QString message = isValid ? QString() : getMessageFromCardValidationResult(result);
    if (m_screen.m_side == Side::Front) {
        stepThree.setIsCaptureFrontCameraError(!isValid);
        stepThree.setCaptureFrontCameraErrorMessage(message);
        if (isValid)
            stepThree.uploadImageFront(image);
    } else {
        stepThree.setIsCaptureBackCameraError(!isValid);
        stepThree.setCaptureBackCameraErrorMessage(message);
        if (isValid)
            stepThree.uploadImageBack(image);
    }
}

} // namespace ekyc
