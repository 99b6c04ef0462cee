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
    : QObject(parent), _dependencies(std::move(dependencies)), _side(side),
      // The back screen leaves audio at the camera service's default, which is on.
      _session(_dependencies.camera, cameras, {ResolutionPreset::High, side == Side::Back},
               [this](const CameraFrame &frame) { _treskCameraImage = frame; })
{
    // A press takes only what the shown camera delivered: the frame of a camera released (out of sight,
    // switched) is from before, and the customer may have moved the card since.
    connect(&_session, &CameraScreenSession::changed, this, [this] {
        if (!_session.isCameraInitialized()) {
            _treskCameraImage.reset();
        } else if (std::exchange(_checkReleased, false) && !_screenSize.isEmpty()) {
            // Shown again after the flow left step three.
            initTRESKSDK(_screenSize);
        }
    });
}

DocumentCaptureScreenState::~DocumentCaptureScreenState()
{
    leave();
}

void DocumentCaptureScreenState::start()
{
    if (_side == Side::Front) {
        qCDebug(lcStepThree) << "ON CAMERA INIT";
        _dependencies.events.send(QStringLiteral("step_three"), QStringLiteral("step three front camera"));
    }
    _session.start(0);
}

void DocumentCaptureScreenState::initTRESKSDK(QSizeF screenSize)
{
    _screenSize = screenSize;
    if (_isSdkReady || _checkReleased)
        return;
    if (!_session.isListed()) {
        // The check turns frames by the camera's orientation, which the listing gives.
        _session.whenListed([this, screenSize] { initTRESKSDK(screenSize); });
        return;
    }
    const std::optional<CameraDescriptor> camera = _session.entry(0);
    const SdkConfig config{screenSize, MaskView{16, 210, screenSize.width() - 32, 228},
                           _side == Side::Front ? ValidationStep::CARDFRONT : ValidationStep::CARDBACK,
                           camera.value_or(CameraDescriptor{}), _dependencies.platform};
    try {
        _cardValidation = std::make_unique<CardValidation>(config, _callback, _dependencies.modelDirectory);
    } catch (const ConfigError &error) {
        // Not laid out yet: the next size the screen reports tries again.
        qCDebug(lcStepThree).noquote() << "document check not built:" << error.what();
        return;
    }
    if (_side == Side::Front)
        qCDebug(lcStepThree) << "initTRESKSDK";
    _isSdkReady = true;
    Q_EMIT isSdkReadyChanged();
}

void DocumentCaptureScreenState::takePicture()
{
    if (!_treskCameraImage || !_cardValidation)
        return;
    _dependencies.stepThree.notifyFrameTaken();
    try {
        _cardValidation->detect(*_treskCameraImage);
    } catch (const CameraError &error) {
        _dependencies.toasts.showError(QStringLiteral("Error occured while taking picture: ") +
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
    _dependencies.navigator.close();
}

void DocumentCaptureScreenState::leave()
{
    if (std::exchange(_left, true))
        return;
    if (_side == Side::Front)
        qCDebug(lcStepThree) << "ON CAMERA DISPOSE";
    _session.leave();
}

void DocumentCaptureScreenState::releaseCheck()
{
    if (_left)
        return;
    _checkReleased = true;
    _cardValidation.reset();
    if (std::exchange(_isSdkReady, false))
        Q_EMIT isSdkReadyChanged();
}

void DocumentCaptureScreenState::Callback::takePicture(const QImage &image, CardValidationClass result, bool isValid)
{
    EKycStepThreeNotifier &stepThree = _screen._dependencies.stepThree;
    const QString message = isValid ? QString() : getMessageFromCardValidationResult(result);
    if (_screen._side == Side::Front) {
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
