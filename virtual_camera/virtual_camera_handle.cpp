#include "virtual_camera/virtual_camera_handle.h"

#include "foundation/logging.h"

namespace ekyc {

VirtualCameraHandle::VirtualCameraHandle(CameraDescriptor description, Setup setup, QObject *parent)
    : CameraHandle(std::move(description), parent), m_entry(setup.entry), m_layout(setup.layout),
      m_pictureFrameRate(setup.pictureFrameRate), m_board(std::move(setup.board))
{
    connect(&m_mailbox, &LatestFrameMailbox::frameReady, this, &VirtualCameraHandle::onFrame);
    connect(m_board.get(), &FootageBoard::footageChanged, this, &VirtualCameraHandle::onFootageChanged);
}

VirtualCameraHandle::~VirtualCameraHandle()
{
    dispose();
}

QCoro::Task<> VirtualCameraHandle::initialize()
{
    if (m_disposed)
        throw CameraError("the camera is closed");
    if (m_initialised)
        co_return;
    if (!m_opening || m_opening->isSettled()) {
        m_opening = std::make_unique<Outcome>();
        try {
            startFootage();
        } catch (const CameraError &error) {
            m_opening->fail(QString::fromUtf8(error.what()));
        }
    }
    co_await *m_opening;
}

void VirtualCameraHandle::startImageStream(FrameCallback onFrame)
{
    requireInitialised();
    m_onFrame = std::move(onFrame);
}

QCoro::Task<> VirtualCameraHandle::prepareForVideoRecording()
{
    requireInitialised();
    Mp4Recorder::checkElements();
    co_return;
}

QCoro::Task<> VirtualCameraHandle::startVideoRecording(QString outputFile)
{
    requireInitialised();
    if (m_recorder)
        throw CameraError("a recording is already running");
    m_recorder = std::make_unique<Mp4Recorder>(std::move(outputFile), m_layout.size(), Mp4Recorder::Backlog::DropFrame);
    m_recordingClock.start();
    m_recording = true;
    Q_EMIT changed();
    co_return;
}

QCoro::Task<QString> VirtualCameraHandle::stopVideoRecording()
{
    if (!m_recording)
        throw CameraError("no recording is running");
    m_recording = false;
    Q_EMIT changed();
    // This resumes within the recorder's own end-of-stream or failure signal, so the recorder goes once that is
    // over; dispose, when it aborted the recording, has taken it already.
    const auto letRecorderGo = [this] {
        if (m_recorder)
            m_recorder.release()->deleteLater();
    };
    QString file;
    try {
        file = co_await m_recorder->finish();
    } catch (const CameraError &) {
        letRecorderGo();
        throw;
    }
    letRecorderGo();
    co_return file;
}

void VirtualCameraHandle::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_initialised = false;
    m_recording = false;
    m_onFrame = nullptr;
    if (const std::unique_ptr<Mp4Recorder> recorder = std::move(m_recorder))
        recorder->abort();
    m_source.reset();
    m_mailbox.clear();
    m_latest = CameraFrame();
    if (m_opening)
        m_opening->fail(QStringLiteral("the camera was closed before its first frame"));
    Q_EMIT changed();
}

void VirtualCameraHandle::requireInitialised() const
{
    if (!m_initialised)
        throw CameraError("the camera is not initialised");
}

void VirtualCameraHandle::startFootage()
{
    const Footage footage = Footage::at(m_board->footage(m_entry));
    m_source.reset();
    m_mailbox.clear();
    std::unique_ptr<FootageSource> source = makeFootageSource(
        footage, m_layout, [mailbox = &m_mailbox](CameraFrame frame) { mailbox->offer(std::move(frame)); },
        m_pictureFrameRate);
    connect(source.get(), &FootageSource::failed, this, &VirtualCameraHandle::onFootageFailed);
    source->start();
    m_source = std::move(source);
}

void VirtualCameraHandle::onFootageChanged(int entry)
{
    if (entry != m_entry || m_disposed || !m_source)
        return;
    try {
        startFootage();
        m_switchingFootage = true;
    } catch (const CameraError &error) {
        onFootageFailed(QString::fromUtf8(error.what()));
    }
}

void VirtualCameraHandle::onFootageFailed(const QString &reason)
{
    if (m_opening && !m_opening->isSettled()) {
        m_opening->fail(reason);
        return;
    }
    qCWarning(lcCamera).noquote() << QStringLiteral("The virtual camera's footage stopped: ") + reason;
}

void VirtualCameraHandle::onFrame(const CameraFrame &frame)
{
    if (m_disposed)
        return;
    m_latest = frame;
    if (m_recording)
        m_recorder->push(m_latest, std::chrono::nanoseconds(m_recordingClock.nsecsElapsed()));
    const bool first = !m_initialised;
    if (first) {
        m_initialised = true;
        Q_EMIT changed();
    }
    if (m_switchingFootage && !m_disposed) {
        m_switchingFootage = false;
        m_board->markShown(m_entry);
    }
    if (!m_disposed)
        Q_EMIT frameArrived();
    // A copy: the callback may dispose the camera, which lets go of its own.
    if (const FrameCallback onFrame = m_onFrame)
        onFrame(m_latest);
    // Last: initialize() resumes here, and its caller may do anything with the camera.
    if (first && !m_disposed)
        m_opening->succeed();
}

} // namespace ekyc
