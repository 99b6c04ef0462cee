#include "step_three/liveness_screen_state.h"

#include "apis/api_error.h"
#include "apis/step_three_uploads.h"
#include "helpers/toast_helper.h"
#include "shell/dialog_service.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>

#include <optional>

namespace ekyc {

using namespace std::chrono_literals;

namespace {

using State = EKycStepThreeLivenessNotifier::CaptureButtonState;

struct Guidance {
    QString message;
    State buttonState;
};

// What the customer is asked to do about the face the liveness check saw.
Guidance guidanceFor(const QString &verdict)
{
    if (verdict == u"MASK")
        return {QStringLiteral("Vui lòng bỏ khẩu trang"), State::NotReady};
    if (verdict == u"COVER" || verdict == u"HAND")
        return {QStringLiteral("Khuôn mặt đang bị che"), State::NotReady};
    if (verdict == u"SUNGLASSES")
        return {QStringLiteral("Vui lòng bỏ kính"), State::NotReady};
    if (verdict == u"TWO_FACE")
        return {QStringLiteral("Xuất hiện nhiều khuôn mặt trong hình"), State::NotReady};
    if (verdict == u"SMALL_FACE")
        return {QStringLiteral("Vui lòng tiến sát mặt vào khung hình"), State::NotReady};
    if (verdict == u"VALID")
        return {QStringLiteral("Vui lòng ấn nút quay"), State::Ready};
    if (verdict == u"NO_FACE")
        return {QStringLiteral("Vui lòng đưa khuôn mặt vào khung hình"), State::NotReady};
    return {QString(), State::NotReady};
}

QString poseMessage(LivenessScreenState::PoseStep poseStep)
{
    using PoseStep = LivenessScreenState::PoseStep;
    switch (poseStep) {
    case PoseStep::Centre:
        return QStringLiteral("Vui lòng để chính giữa khuôn mặt");
    case PoseStep::TurnLeft:
        return QStringLiteral("Vui lòng quay mặt sang trái");
    case PoseStep::TurnRight:
        return QStringLiteral("Vui lòng quay mặt sang phải");
    case PoseStep::HoldStill:
        return QStringLiteral("Vui lòng giữ nguyên khuôn mặt");
    case PoseStep::None:
        break;
    }
    return QString();
}

// The bands above and below the oval, in points.
constexpr double ovalMargin = 173;
// A head turned further than this, in the checks' percent, counts as turned.
constexpr double turnedPercent = 25;
constexpr int maximumFailures = 3;

const QString noCameraMessage = QStringLiteral("Lỗi, không tìm thấy camera");
const QString noVideoMessage = QStringLiteral("Lỗi, không quay được video");

} // namespace

LivenessScreenState::LivenessScreenState(Dependencies dependencies, CameraListing &cameras, Settings settings,
                                         QObject *parent)
    : ChangeNotifier(parent), _deps(dependencies), _settings(std::move(settings)),
      _session({_deps.cameraService, _deps.applicationState, _deps.cameraPermission}, cameras,
               {ResolutionPreset::Medium, false},
               [this](const CameraFrame &frame) {
                   // Turned by the open camera's sensor, not entry 0's: a phone's front and back sensors differ.
                   if (_faceValidation && _session.controller())
                       _faceValidation->runDetect(frame, _session.controller()->description());
               }),
      _messageThrottler(1000ms, _deps.timers), _buttonThrottler(300ms, _deps.timers),
      _detectionThrottler(1000ms, _deps.timers)
{
    // After the session's own handler: the camera is gone by the time a recording is given up.
    connect(&_deps.applicationState, &ApplicationState::activeChanged, this, &LivenessScreenState::onActiveChanged);
    connect(&_session, &CameraScreenSession::changed, this, [this] {
        // Shown again after the flow left step three.
        if (_session.isCameraInitialized() && std::exchange(_checksReleased, false))
            initTRESKSDK(_screenSize);
    });
}

LivenessScreenState::~LivenessScreenState()
{
    leave();
}

void LivenessScreenState::start()
{
    _deps.notifier.reset();
    _session.start(livenessEntry);
}

void LivenessScreenState::initTRESKSDK(QSizeF screenSize)
{
    _screenSize = screenSize;
    // Until the screen is laid out with room for the oval between its top and bottom bands, there is
    // no guide frame to check faces in.
    if (_faceValidation || _left || _checksReleased || screenSize.width() <= 0 || screenSize.height() <= 2 * ovalMargin)
        return;
    if (!_session.isListed()) {
        // The check turns frames by the camera's orientation, which the listing gives.
        _session.whenListed([this, screenSize] { initTRESKSDK(screenSize); });
        return;
    }
    const MaskView oval{0, ovalMargin, screenSize.width(), screenSize.height() - 2 * ovalMargin};
    // Each frame is turned upright by its own camera's sensor orientation (see the frame callback); the config's
    // camera is entry 0, as on the document screens.
    const SdkConfig config{screenSize, oval, ValidationStep::CARDBACK, _session.entry(0).value_or(CameraDescriptor{}),
                           _settings.platform};
    try {
        _faceValidation = std::make_unique<FaceValidation>(
            config,
            [this](const std::vector<Detection> &detections, const QImage &image, bool isValid, const QString &name,
                   const QString &enMessage,
                   double percent) { onFaceDetectionCallback(detections, image, isValid, name, enMessage, percent); },
            [this](bool isValid, const QString &name, const QString &vnMessage) {
                onFaceLivenessCallback(isValid, name, vnMessage);
            },
            _settings.modelDirectory);
    } catch (const ConfigError &) {
        return; // a size that is not one yet: a later drawing builds them
    }
    notifyListeners();
}

void LivenessScreenState::onFaceLivenessCallback(bool, const QString &name, const QString &)
{
    const State state = _deps.notifier.captureButtonState();
    if (state != State::NotReady && state != State::Ready)
        return;
    const Guidance guidance = guidanceFor(name);
    _buttonThrottler.run([&] { _deps.notifier.setCaptureButtonState(guidance.buttonState); });
    _messageThrottler.run([&] { _deps.notifier.setLivenessMessage(guidance.message); });
}

void LivenessScreenState::onFaceDetectionCallback(const std::vector<Detection> &, const QImage &, bool isValid,
                                                  const QString &, const QString &, double percent)
{
    if (_deps.notifier.captureButtonState() != State::Recording)
        return;
    // The prompt of the step reached so far; this frame's turn decides the next one.
    const QString message = poseMessage(_poseStep);
    if (isValid && _poseStep != PoseStep::HoldStill)
        setPoseStep(percent < -turnedPercent ? PoseStep::TurnRight
                                             : (percent > turnedPercent ? PoseStep::HoldStill : PoseStep::TurnLeft));
    _detectionThrottler.run([&] { _deps.notifier.setLivenessMessage(message); });
}

void LivenessScreenState::startVideoRecording()
{
    beginRecording();
}

QCoro::Task<> LivenessScreenState::beginRecording()
{
    if (_left || _deps.notifier.captureButtonState() != State::Ready)
        co_return;
    CameraHandle *camera = _session.controller();
    if (!camera || !_session.isCameraInitialized()) {
        _deps.toasts.showError(noCameraMessage);
        co_return;
    }
    if (_recording || camera->isRecordingVideo())
        co_return;
    _recording = true;
    const quint64 attempt = ++_attempt;
    _videoFile =
        QDir(_settings.videoFolder)
            .filePath(QStringLiteral("liveness-%1.mp4").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    // The camera is deleted later than it is disposed, so it outlives this turn; the attempt tells whether it
    // still records for this screen after each wait.
    const QPointer<LivenessScreenState> self(this);
    bool started = false;
    try {
        co_await camera->prepareForVideoRecording();
        if (self && attempt == _attempt) {
            co_await camera->startVideoRecording(_videoFile);
            started = true;
        }
    } catch (const CameraError &) {
    }
    if (!self || attempt != _attempt)
        co_return;
    if (!started) {
        _recording = false;
        QFile::remove(_videoFile);
        _deps.toasts.showError(noVideoMessage);
        co_return;
    }
    _deps.notifier.setCaptureButtonState(State::Recording);
    startTimer();
}

void LivenessScreenState::startTimer()
{
    setPoseStep(PoseStep::Centre);
    if (!_timer)
        _timer = _deps.timers.createTimer(TimerSource::Kind::Repeating);
    _timer->start(1s, [this] { onTick(); });
}

void LivenessScreenState::onTick()
{
    if (_countdown > 0) {
        setCountdown(_countdown - 1);
        return;
    }
    setCountdown(recordingSeconds);
    _timer->cancel();
    finishRecording();
}

QCoro::Task<> LivenessScreenState::finishRecording()
{
    const quint64 attempt = _attempt;
    const QPointer<LivenessScreenState> self(this);
    CameraHandle *camera = _session.controller();
    QString file;
    try {
        if (camera)
            file = co_await camera->stopVideoRecording();
    } catch (const CameraError &) {
    }
    if (!self || attempt != _attempt) {
        // Lost meanwhile; whatever the camera wrote goes with it.
        if (!file.isEmpty())
            QFile::remove(file);
        co_return;
    }
    _recording = false;
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        QFile::remove(_videoFile);
        _deps.toasts.showError(noVideoMessage);
        _deps.notifier.setCaptureButtonState(State::NotReady);
        co_return;
    }
    _deps.notifier.setLivenessMessage(QStringLiteral("Đang xử lý video"));
    _deps.notifier.setCaptureButtonState(State::Processing);
    co_await uploadVideo(file);
}

QCoro::Task<> LivenessScreenState::uploadVideo(QString file)
{
    // The shared holder outlives the screen, which the customer may leave before the answer comes.
    EKycStepThreeLivenessNotifier &notifier = _deps.notifier;
    const QPointer<LivenessScreenState> self(this);
    std::optional<CaptureLivenessResponseModel> answer;
    try {
        answer = co_await uploadLivenessVideo(
            _deps.api, file, {&notifier, [&notifier](int percent) { notifier.setUploadPercent(percent); }});
    } catch (const ApiError &) {
        // No answer to judge; the transport has told the customer.
    }
    QFile::remove(file);
    if (!self) {
        // Nobody is left to act on the answer; the next liveness screen must not find the upload still running.
        if (notifier.captureButtonState() == State::Processing)
            notifier.setCaptureButtonState(State::NotReady);
        co_return;
    }
    if (answer && answer->isAccepted()) {
        notifier.setCaptureButtonState(State::Ready);
        notifier.setLivenessMessage(QStringLiteral("Thành công"));
        _deps.navigator.open(Routes::screen(Screen::Id::EKycStepFourPointOne));
        co_return;
    }
    ++_failureCount;
    notifyListeners();
    if (_failureCount == maximumFailures)
        showLivenessErrorDialog();
    if (answer)
        _deps.toasts.showError(answer->refusalMessage());
    notifier.setCaptureButtonState(State::NotReady);
}

void LivenessScreenState::abandonRecording()
{
    ++_attempt;
    _recording = false;
    if (_timer)
        _timer->cancel();
    setCountdown(recordingSeconds);
    QFile::remove(_videoFile);
    if (_deps.notifier.captureButtonState() == State::Recording)
        _deps.notifier.setCaptureButtonState(State::NotReady);
}

void LivenessScreenState::showLivenessErrorDialog()
{
    Navigator &navigator = _deps.navigator; // the dialog may outlive this screen
    _deps.dialogs.showAlert(
        {QStringLiteral("alert_dialog_liveness"),
         QStringLiteral("Thông báo"),
         {QStringLiteral("Quý khách đã thử quá số lần cho phép, quý khách vui lòng thử lại hoặc đến "
                         "quầy giao dịch/chi nhánh gần nhất để đăng ký tài khoản.")},
         {{QStringLiteral("Đóng"), [&navigator] { navigator.closeToFirst(); }}}});
}

void LivenessScreenState::switchCamera()
{
    if (_left)
        return;
    _session.switchCamera();
    if (_recording)
        abandonRecording();
}

void LivenessScreenState::onBackPressed()
{
    _deps.navigator.replace(Routes::screen(Screen::Id::EKycStepThreeFrontCamera));
}

void LivenessScreenState::onActiveChanged(bool active)
{
    // The session has disposed the camera, and its recording with it.
    if (!active && _recording && !_left)
        abandonRecording();
}

void LivenessScreenState::leave()
{
    if (_left)
        return;
    _left = true;
    _session.leave();
    if (_recording)
        abandonRecording();
    _messageThrottler.dispose();
    _buttonThrottler.dispose();
    _detectionThrottler.dispose();
    if (_timer)
        _timer->cancel();
    // Joins both worker threads; a reply still on its way is dropped with its receiver.
    _faceValidation.reset();
}

void LivenessScreenState::releaseChecks()
{
    if (_left)
        return;
    _checksReleased = true;
    if (_faceValidation) {
        _faceValidation.reset();
        notifyListeners();
    }
}

void LivenessScreenState::setPoseStep(PoseStep step)
{
    _poseStep = step;
    notifyListeners();
}

void LivenessScreenState::setCountdown(int seconds)
{
    _countdown = seconds;
    notifyListeners();
}

} // namespace ekyc
