#include "camera/qt_camera_handle.h"

#include "camera/qt_camera_devices.h"
#include "camera/qt_camera_format.h"
#include "foundation/logging.h"

#include <QCamera>
#include <QCameraFormat>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoSink>

namespace ekyc {

struct QtCameraHandle::Capture {
    explicit Capture(const QCameraDevice &device) : camera(device) {}

    QCamera camera;
    QMediaCaptureSession session;
    QVideoSink sink;
};

namespace {

QList<CameraFormatOffer> offersOf(const QList<QCameraFormat> &formats)
{
    QList<CameraFormatOffer> offers;
    offers.reserve(formats.size());
    for (const QCameraFormat &format : formats)
        offers.append({format.pixelFormat(), format.resolution(), format.maxFrameRate()});
    return offers;
}

} // namespace

QtCameraHandle::QtCameraHandle(CameraDescriptor description, ResolutionPreset preset, bool enableAudio,
                               EncoderCheck encoders, QObject *parent)
    : CameraHandle(std::move(description), parent), m_preset(preset), m_enableAudio(enableAudio),
      m_encoders(std::move(encoders))
{
}

QtCameraHandle::~QtCameraHandle()
{
    shutDown();
}

QCoro::Task<> QtCameraHandle::initialize()
{
    if (m_disposed)
        throw CameraError("the camera is closed");
    if (m_capture)
        throw CameraError("the camera is already open");
    // Qt 6.4 has no permission API: a refused camera permission shows as the camera's error below. With Qt 6.5 the
    // QCameraPermission request (and QMicrophonePermission when recording with sound) goes here.
    const std::optional<QCameraDevice> device = findCameraDevice(description(), QMediaDevices::videoInputs());
    if (!device)
        throw CameraError(QStringLiteral("no camera matches \"%1\"").arg(description().name).toStdString());

    const QList<QCameraFormat> formats = device->videoFormats();
    const std::optional<qsizetype> chosen = chooseCameraFormat(offersOf(formats), presetResolution(m_preset));
    m_capture = std::make_unique<Capture>(*device);
    QCamera &camera = m_capture->camera;
    if (chosen)
        camera.setCameraFormat(formats[*chosen]);
    m_capture->session.setCamera(&camera);
    m_capture->session.setVideoSink(&m_capture->sink);
    connect(&camera, &QCamera::activeChanged, &m_wait, &QtStateWait::notify);
    connect(&camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString &text) {
        m_cameraError = text.isEmpty() ? QStringLiteral("the camera failed") : text;
        qCWarning(lcCamera).noquote() << "camera error:" << m_cameraError;
        m_wait.notify();
    });
    connect(&m_capture->sink, &QVideoSink::videoFrameChanged, this, &QtCameraHandle::deliver);

    m_cameraError.clear();
    camera.start();
    co_await m_wait.until([this] { return m_disposed || !m_cameraError.isEmpty() || m_capture->camera.isActive(); });
    if (m_disposed)
        throw CameraError("the camera was closed while it opened");
    if (!m_cameraError.isEmpty()) {
        shutDown();
        m_capture.reset(); // nothing waits on it: a later initialize() may try again
        throw CameraError(m_cameraError.toStdString());
    }
    // Until the frames say otherwise.
    if (chosen)
        m_previewSize = formats[*chosen].resolution();
    m_initialised = true;
    Q_EMIT changed();
}

void QtCameraHandle::requireInitialised() const
{
    if (!m_initialised)
        throw CameraError("the camera is not initialised");
}

void QtCameraHandle::startImageStream(FrameCallback onFrame)
{
    requireInitialised();
    m_onFrame = std::move(onFrame);
}

void QtCameraHandle::deliver(const QVideoFrame &frame)
{
    m_latest = m_mapper.map(frame);
    if (m_initialised && frame.size() != m_previewSize && !frame.size().isEmpty()) {
        m_previewSize = frame.size();
        Q_EMIT changed();
    }
    Q_EMIT frameArrived();
    if (m_onFrame)
        m_onFrame(m_latest);
}

QCoro::Task<> QtCameraHandle::prepareForVideoRecording()
{
    // Asked first: whether this platform can record at all does not depend on the camera.
    const Mp4Encoders encoders = m_encoders();
    if (!encoders.h264)
        throw CameraError("no H.264 encoder for MP4 on this platform");
    requireInitialised();
    if (!m_recorder)
        m_recorder = std::make_unique<QtVideoRecorder>(m_capture->session, m_enableAudio && encoders.aac);
    co_return;
}

QCoro::Task<> QtCameraHandle::startVideoRecording(QString outputFile)
{
    requireInitialised();
    if (!m_recorder)
        throw CameraError("recording was not prepared");
    co_await m_recorder->start(std::move(outputFile));
    m_recording = true;
    Q_EMIT changed();
}

QCoro::Task<QString> QtCameraHandle::stopVideoRecording()
{
    if (!m_recorder || !m_recording)
        throw CameraError("no recording is running");
    std::exception_ptr failure;
    QString file;
    try {
        file = co_await m_recorder->stop();
    } catch (const CameraError &) {
        failure = std::current_exception();
    }
    // Stopped either way.
    m_recording = false;
    Q_EMIT changed();
    if (failure)
        std::rethrow_exception(failure);
    co_return file;
}

void QtCameraHandle::shutDown()
{
    if (m_recorder)
        m_recorder->abandon();
    if (m_capture) {
        disconnect(&m_capture->sink, nullptr, this, nullptr);
        m_capture->session.setVideoSink(nullptr);
        m_capture->camera.stop();
    }
    m_onFrame = nullptr;
    m_initialised = false;
    m_recording = false;
}

void QtCameraHandle::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    shutDown();
    m_wait.notify();
    Q_EMIT changed();
}

} // namespace ekyc
