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
    : ChangeNotifier(parent), m_deps(dependencies), m_settings(std::move(settings)),
      m_session({m_deps.cameraService, m_deps.applicationState, m_deps.cameraPermission}, cameras,
                {ResolutionPreset::Medium, false},
                [this](const CameraFrame &frame) {
                    // Turned by the open camera's sensor, not entry 0's: a phone's front and back sensors differ.
                    if (m_faceValidation && m_session.controller())
                        m_faceValidation->runDetect(frame, m_session.controller()->description());
                }),
      m_messageThrottler(1000ms, m_deps.timers), m_buttonThrottler(300ms, m_deps.timers),
      m_detectionThrottler(1000ms, m_deps.timers)
{
    // After the session's own handler: the camera is gone by the time a recording is given up.
    connect(&m_deps.applicationState, &ApplicationState::activeChanged, this, &LivenessScreenState::onActiveChanged);
    connect(&m_session, &CameraScreenSession::checksWanted, this, [this] { initTRESKSDK(m_screenSize); });
}

LivenessScreenState::~LivenessScreenState()
{
    leave();
}

void LivenessScreenState::start()
{
    m_deps.notifier.reset();
    m_session.start(livenessEntry);
}

void LivenessScreenState::initTRESKSDK(QSizeF screenSize)
{
    m_screenSize = screenSize;
    // Until the screen is laid out with room for the oval between its top and bottom bands, there is
    // no guide frame to check faces in.
    if (m_faceValidation || m_left || m_session.checksReleased() || screenSize.width() <= 0 ||
        screenSize.height() <= 2 * ovalMargin)
        return;
    if (!m_session.isListed()) {
        // The check turns frames by the camera's orientation, which the listing gives.
        m_session.whenListed([this, screenSize] { initTRESKSDK(screenSize); });
        return;
    }
    const MaskView oval{0, ovalMargin, screenSize.width(), screenSize.height() - 2 * ovalMargin};
    // Each frame is turned upright by its own camera's sensor orientation (see the frame callback); the config's
    // camera is entry 0, as on the document screens.
    const SdkConfig config{screenSize, oval, ValidationStep::CARDBACK, m_session.entry(0).value_or(CameraDescriptor{}),
                           m_settings.platform};
    try {
        m_faceValidation = std::make_unique<FaceValidation>(
            config,
            [this](const std::vector<Detection> &detections, const QImage &image, bool isValid, const QString &name,
                   const QString &enMessage,
                   double percent) { onFaceDetectionCallback(detections, image, isValid, name, enMessage, percent); },
            [this](bool isValid, const QString &name, const QString &vnMessage) {
                onFaceLivenessCallback(isValid, name, vnMessage);
            },
            m_settings.modelDirectory);
    } catch (const ConfigError &) {
        return; // a size that is not one yet: a later drawing builds them
    }
    notifyListeners();
}

void LivenessScreenState::onFaceLivenessCallback(bool, const QString &name, const QString &)
{
    const State state = m_deps.notifier.captureButtonState();
    if (state != State::NotReady && state != State::Ready)
        return;
    const Guidance guidance = guidanceFor(name);
    m_buttonThrottler.run([&] { m_deps.notifier.setCaptureButtonState(guidance.buttonState); });
    m_messageThrottler.run([&] { m_deps.notifier.setLivenessMessage(guidance.message); });
}

void LivenessScreenState::onFaceDetectionCallback(const std::vector<Detection> &, const QImage &, bool isValid,
                                                  const QString &, const QString &, double percent)
{
    if (m_deps.notifier.captureButtonState() != State::Recording)
        return;
    // The prompt of the step reached so far; this frame's turn decides the next one.
    const QString message = poseMessage(m_poseStep);
    if (isValid && m_poseStep != PoseStep::HoldStill)
        setPoseStep(percent < -turnedPercent ? PoseStep::TurnRight
                                             : (percent > turnedPercent ? PoseStep::HoldStill : PoseStep::TurnLeft));
    m_detectionThrottler.run([&] { m_deps.notifier.setLivenessMessage(message); });
}

void LivenessScreenState::startVideoRecording()
{
    beginRecording();
}

QCoro::Task<> LivenessScreenState::beginRecording()
{
    if (m_left || m_deps.notifier.captureButtonState() != State::Ready)
        co_return;
    CameraHandle *camera = m_session.controller();
    if (!camera || !m_session.isCameraInitialized()) {
        m_deps.toasts.showError(noCameraMessage);
        co_return;
    }
    if (m_recording || camera->isRecordingVideo())
        co_return;
    m_recording = true;
    const quint64 attempt = ++m_attempt;
    m_videoFile =
        QDir(m_settings.videoFolder)
            .filePath(QStringLiteral("liveness-%1.mp4").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    // The camera is deleted later than it is disposed, so it outlives this turn; the attempt tells whether it
    // still records for this screen after each wait.
    const QPointer<LivenessScreenState> self(this);
    bool started = false;
    try {
        co_await camera->prepareForVideoRecording();
        if (self && attempt == m_attempt) {
            co_await camera->startVideoRecording(m_videoFile);
            started = true;
        }
    } catch (const CameraError &) {
    }
    if (!self || attempt != m_attempt)
        co_return;
    if (!started) {
        m_recording = false;
        QFile::remove(m_videoFile);
        m_deps.toasts.showError(noVideoMessage);
        co_return;
    }
    m_deps.notifier.setCaptureButtonState(State::Recording);
    startTimer();
}

void LivenessScreenState::startTimer()
{
    setPoseStep(PoseStep::Centre);
    if (!m_timer)
        m_timer = m_deps.timers.createTimer(TimerSource::Kind::Repeating);
    m_timer->start(1s, [this] { onTick(); });
}

void LivenessScreenState::onTick()
{
    if (m_countdown > 0) {
        setCountdown(m_countdown - 1);
        return;
    }
    setCountdown(recordingSeconds);
    m_timer->cancel();
    finishRecording();
}

QCoro::Task<> LivenessScreenState::finishRecording()
{
    const quint64 attempt = m_attempt;
    const QPointer<LivenessScreenState> self(this);
    CameraHandle *camera = m_session.controller();
    QString file;
    try {
        if (camera)
            file = co_await camera->stopVideoRecording();
    } catch (const CameraError &) {
    }
    if (!self || attempt != m_attempt) {
        // Lost meanwhile; whatever the camera wrote goes with it.
        if (!file.isEmpty())
            QFile::remove(file);
        co_return;
    }
    m_recording = false;
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        QFile::remove(m_videoFile);
        m_deps.toasts.showError(noVideoMessage);
        m_deps.notifier.setCaptureButtonState(State::NotReady);
        co_return;
    }
    m_deps.notifier.setLivenessMessage(QStringLiteral("Đang xử lý video"));
    m_deps.notifier.setCaptureButtonState(State::Processing);
    co_await uploadVideo(file);
}

QCoro::Task<> LivenessScreenState::uploadVideo(QString file)
{
    // The shared holder outlives the screen, which the customer may leave before the answer comes.
    EKycStepThreeLivenessNotifier &notifier = m_deps.notifier;
    const QPointer<LivenessScreenState> self(this);
    std::optional<CaptureLivenessResponseModel> answer;
    try {
        answer = co_await uploadLivenessVideo(
            m_deps.api, file, {&notifier, [&notifier](int percent) { notifier.setUploadPercent(percent); }});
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
        m_deps.navigator.open(Routes::screen(Screen::Id::EKycStepFourPointOne));
        co_return;
    }
    ++m_failureCount;
    notifyListeners();
    if (m_failureCount == maximumFailures)
        showLivenessErrorDialog();
    if (answer)
        m_deps.toasts.showError(answer->refusalMessage());
    notifier.setCaptureButtonState(State::NotReady);
}

void LivenessScreenState::abandonRecording()
{
    ++m_attempt;
    m_recording = false;
    if (m_timer)
        m_timer->cancel();
    setCountdown(recordingSeconds);
    QFile::remove(m_videoFile);
    if (m_deps.notifier.captureButtonState() == State::Recording)
        m_deps.notifier.setCaptureButtonState(State::NotReady);
}

void LivenessScreenState::showLivenessErrorDialog()
{
    Navigator &navigator = m_deps.navigator; // the dialog may outlive this screen
    m_deps.dialogs.showAlert(
        {QStringLiteral("alert_dialog_liveness"),
         QStringLiteral("Thông báo"),
         {QStringLiteral("Quý khách đã thử quá số lần cho phép, quý khách vui lòng thử lại hoặc đến "
                         "quầy giao dịch/chi nhánh gần nhất để đăng ký tài khoản.")},
         {{QStringLiteral("Đóng"), [&navigator] { navigator.closeToFirst(); }}}});
}

void LivenessScreenState::switchCamera()
{
    if (m_left)
        return;
    m_session.switchCamera();
    if (m_recording)
        abandonRecording();
}

void LivenessScreenState::onBackPressed()
{
    m_deps.navigator.replace(Routes::screen(Screen::Id::EKycStepThreeFrontCamera));
}

void LivenessScreenState::onActiveChanged(bool active)
{
    // The session has disposed the camera, and its recording with it.
    if (!active && m_recording && !m_left)
        abandonRecording();
}

void LivenessScreenState::leave()
{
    if (m_left)
        return;
    m_left = true;
    m_session.leave();
    if (m_recording)
        abandonRecording();
    m_messageThrottler.dispose();
    m_buttonThrottler.dispose();
    m_detectionThrottler.dispose();
    if (m_timer)
        m_timer->cancel();
    // Joins both worker threads; a reply still on its way is dropped with its receiver.
    m_faceValidation.reset();
}

void LivenessScreenState::releaseChecks()
{
    if (m_left)
        return;
    m_session.releaseChecks();
    if (m_faceValidation) {
        m_faceValidation.reset();
        notifyListeners();
    }
}

void LivenessScreenState::setPoseStep(PoseStep step)
{
    m_poseStep = step;
    notifyListeners();
}

void LivenessScreenState::setCountdown(int seconds)
{
    m_countdown = seconds;
    notifyListeners();
}

} // namespace ekyc
