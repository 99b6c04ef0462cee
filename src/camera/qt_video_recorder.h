#pragma once

#include "camera/qt_state_wait.h"

#include <QAudioInput>
#include <QCoroTask>
#include <QMediaCaptureSession>
#include <QMediaRecorder>
#include <QString>

#include <memory>

namespace ekyc {

// What this platform can encode into MP4.
struct Mp4Encoders {
    bool h264 = false;
    bool aac = false;
};

// As Qt Multimedia's backend reports them. On Debian that is GStreamer, whose H.264 encoder is openh264enc and AAC
// encoder voaacenc (both gstreamer1.0-plugins-bad).
Mp4Encoders platformMp4Encoders();

// Records a capture session's camera as H.264 in MP4 (the platform must have the encoder, see platformMp4Encoders),
// with the microphone as AAC when asked. One recording at a time; a file not finished with stop() is removed.
class QtVideoRecorder {
public:
    QtVideoRecorder(QMediaCaptureSession &session, bool withAudio);
    ~QtVideoRecorder();
    QtVideoRecorder(const QtVideoRecorder &) = delete;
    QtVideoRecorder &operator=(const QtVideoRecorder &) = delete;

    bool isRecording() const { return m_recorder.recorderState() != QMediaRecorder::StoppedState; }

    // Completes once the recorder runs. Throws CameraError when it cannot.
    QCoro::Task<> start(QString outputFile);
    // Completes once the file is whole, with its path. Throws CameraError when the recording failed.
    QCoro::Task<QString> stop();
    // Ends any waiting start() or stop() with a CameraError, stops the recorder and removes its file.
    void abandon();

private:
    QMediaCaptureSession &m_session;
    QMediaRecorder m_recorder;
    std::unique_ptr<QAudioInput> m_microphone;
    QtStateWait m_wait;
    QString m_error;
    QString m_file;
};

} // namespace ekyc
