#include "support/fake_camera.h"

#include <QFile>

#include <QCoroSignal>

namespace ekyc {

FakeCameraHandle::FakeCameraHandle(CameraDescriptor description, ResolutionPreset preset_, bool audio_, Script script)
    : CameraHandle(std::move(description)), preset(preset_), audio(audio_), m_script(std::move(script))
{
}

QCoro::Task<> FakeCameraHandle::initialize()
{
    if (m_script.holdInitialise)
        co_await qCoro(this, &FakeCameraHandle::initialiseReleased);
    if (m_script.initialiseError)
        throw CameraError(m_script.initialiseError->toStdString());
    m_initialised = true;
    Q_EMIT changed();
    co_return;
}

void FakeCameraHandle::startImageStream(FrameCallback onFrame)
{
    if (!m_initialised)
        throw CameraError("not initialised");
    m_onFrame = std::move(onFrame);
}

QCoro::Task<> FakeCameraHandle::prepareForVideoRecording()
{
    ++prepareCount;
    if (m_script.holdPrepare)
        co_await qCoro(this, &FakeCameraHandle::prepareReleased);
    if (m_script.prepareError)
        throw CameraError(m_script.prepareError->toStdString());
    co_return;
}

QCoro::Task<> FakeCameraHandle::startVideoRecording(QString outputFile)
{
    if (m_script.startError)
        throw CameraError(m_script.startError->toStdString());
    recordingFile = outputFile;
    m_recording = true;
    Q_EMIT changed();
    co_return;
}

QCoro::Task<QString> FakeCameraHandle::stopVideoRecording()
{
    m_recording = false;
    Q_EMIT changed();
    if (m_script.stopError)
        throw CameraError(m_script.stopError->toStdString());
    if (m_script.stopYieldsNoFile)
        co_return QString();
    // Enough of an MP4 for the tests' servers: its bytes are not looked at.
    QFile file(recordingFile);
    if (!file.open(QIODevice::WriteOnly))
        throw CameraError("cannot write the recording");
    file.write("\0\0\0\x18"
               "ftypmp42",
               12);
    co_return QString(recordingFile);
}

void FakeCameraHandle::dispose()
{
    m_disposed = true;
    m_initialised = false;
    m_recording = false;
    m_onFrame = nullptr;
    Q_EMIT changed();
}

void FakeCameraHandle::deliver(const CameraFrame &frame)
{
    if (m_disposed)
        return;
    m_latest = frame;
    Q_EMIT frameArrived();
    if (m_onFrame)
        m_onFrame(m_latest);
}

QCoro::Task<QList<CameraDescriptor>> FakeCameraService::availableCameras()
{
    ++listingCount;
    if (holdListing)
        co_await qCoro(&m_listingGate, &FakeListingGate::released);
    if (listingError)
        throw CameraError(listingError->toStdString());
    if (listingFailsOtherwise)
        throw std::runtime_error("camera plugin crashed");
    co_return QList<CameraDescriptor>(cameras); // a copy: QCoro moves from a returned lvalue
}

std::unique_ptr<CameraHandle> FakeCameraService::open(const CameraDescriptor &camera, ResolutionPreset preset,
                                                      bool enableAudio)
{
    auto handle = std::make_unique<FakeCameraHandle>(camera, preset, enableAudio, script);
    opened.append(handle.get());
    return handle;
}

int FakeCameraService::liveCount() const
{
    int count = 0;
    for (const auto &handle : opened)
        count += handle && !handle->disposed() ? 1 : 0;
    return count;
}

CameraFrame fakeYuvFrame(QSize size, quint8 luma)
{
    const int chromaWidth = (size.width() + 1) / 2;
    const int chromaHeight = (size.height() + 1) / 2;
    CameraFrame frame;
    frame.format = FrameFormatGroup::Yuv420;
    frame.width = size.width();
    frame.height = size.height();
    frame.planes = {
        {QByteArray(size.width() * size.height(), char(luma)), size.width(), 1, size.width(), size.height()},
        {QByteArray(chromaWidth * chromaHeight, char(128)), chromaWidth, 1, chromaWidth, chromaHeight},
        {QByteArray(chromaWidth * chromaHeight, char(128)), chromaWidth, 1, chromaWidth, chromaHeight},
    };
    return frame;
}

void FakeCameraPermission::request()
{
    ++requestCount;
    if (reply != Reply::Hold)
        answer(reply == Reply::Grant);
}

void FakeApplicationState::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged(active);
}

} // namespace ekyc
