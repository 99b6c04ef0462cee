#include "camera/qt_video_recorder.h"

#include "ekyc/camera_types.h"

#include <QFile>
#include <QMediaFormat>
#include <QUrl>

#include <utility>

namespace ekyc {

Mp4Encoders platformMp4Encoders()
{
    QMediaFormat mp4(QMediaFormat::MPEG4); // Qt 6.4 asks it through non-const members
    return {mp4.supportedVideoCodecs(QMediaFormat::Encode).contains(QMediaFormat::VideoCodec::H264),
            mp4.supportedAudioCodecs(QMediaFormat::Encode).contains(QMediaFormat::AudioCodec::AAC)};
}

QtVideoRecorder::QtVideoRecorder(QMediaCaptureSession &session, bool withAudio) : m_session(session)
{
    QMediaFormat format(QMediaFormat::MPEG4);
    format.setVideoCodec(QMediaFormat::VideoCodec::H264);
    if (withAudio) {
        format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
        // Only while recording: the preview does not need the microphone.
        m_microphone = std::make_unique<QAudioInput>();
        m_session.setAudioInput(m_microphone.get());
    }
    m_recorder.setMediaFormat(format);
    m_session.setRecorder(&m_recorder);

    QObject::connect(&m_recorder, &QMediaRecorder::recorderStateChanged, &m_wait, &QtStateWait::notify);
    QObject::connect(&m_recorder, &QMediaRecorder::errorOccurred, &m_wait,
                     [this](QMediaRecorder::Error, const QString &text) {
                         m_error = text.isEmpty() ? QStringLiteral("the recording failed") : text;
                         m_wait.notify();
                     });
}

QtVideoRecorder::~QtVideoRecorder()
{
    abandon();
    m_session.setRecorder(nullptr);
    if (m_microphone)
        m_session.setAudioInput(nullptr);
}

QCoro::Task<> QtVideoRecorder::start(QString outputFile)
{
    if (isRecording())
        throw CameraError("a recording is already running");
    m_error.clear();
    m_file = outputFile;
    m_recorder.setOutputLocation(QUrl::fromLocalFile(outputFile));
    m_recorder.record();
    co_await m_wait.until(
        [this] { return m_recorder.recorderState() == QMediaRecorder::RecordingState || !m_error.isEmpty(); });
    if (!m_error.isEmpty())
        throw CameraError(m_error.toStdString());
}

QCoro::Task<QString> QtVideoRecorder::stop()
{
    if (!m_error.isEmpty())
        throw CameraError(m_error.toStdString());
    if (!isRecording())
        throw CameraError("no recording is running");
    m_recorder.stop();
    // The state turns to stopped once the muxer has written the file's index.
    co_await m_wait.until(
        [this] { return m_recorder.recorderState() == QMediaRecorder::StoppedState || !m_error.isEmpty(); });
    if (!m_error.isEmpty())
        throw CameraError(m_error.toStdString());
    const QString requested = std::exchange(m_file, QString());
    // The backend may have added an extension to a name without one.
    const QString written = m_recorder.actualLocation().toLocalFile();
    co_return written.isEmpty() ? requested : written;
}

void QtVideoRecorder::abandon()
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("the recording was abandoned");
    m_recorder.stop();
    if (!m_file.isEmpty())
        QFile::remove(m_file);
    m_file.clear();
    m_wait.notify();
}

} // namespace ekyc
