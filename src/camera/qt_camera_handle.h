#pragma once

#include "camera/camera_service.h"
#include "camera/qt_state_wait.h"
#include "camera/qt_video_recorder.h"
#include "camera/video_frame_mapper.h"

#include <QVideoFrame>

#include <functional>
#include <memory>

namespace ekyc {

// A device camera through Qt Multimedia: a QCamera on the descriptor's device in a QMediaCaptureSession, frames
// through a QVideoSink (Qt queues them to the handle's thread), recordings through QtVideoRecorder. dispose() ends
// an operation still waiting with a CameraError; destroying the handle disposes it, but an operation waiting then
// never completes, so owners dispose first.
class QtCameraHandle final : public CameraHandle {
    Q_OBJECT

public:
    // What the platform can encode into MP4, asked when recording is prepared.
    using EncoderCheck = std::function<Mp4Encoders()>;

    QtCameraHandle(CameraDescriptor description, ResolutionPreset preset, bool enableAudio,
                   EncoderCheck encoders = platformMp4Encoders, QObject *parent = nullptr);
    ~QtCameraHandle() override;

    bool isInitialized() const override { return m_initialised; }
    bool isRecordingVideo() const override { return m_recording; }
    QSize previewSize() const override { return m_initialised ? m_previewSize : QSize(); }

    QCoro::Task<> initialize() override;
    void startImageStream(FrameCallback onFrame) override;
    const CameraFrame &latestFrame() const override { return m_latest; }

    QCoro::Task<> prepareForVideoRecording() override;
    QCoro::Task<> startVideoRecording(QString outputFile) override;
    QCoro::Task<QString> stopVideoRecording() override;

    void dispose() override;

private:
    struct Capture;

    // Stops the camera, the frames and any recording; the objects stay, so that waiting operations can end.
    void shutDown();
    void requireInitialised() const;
    void deliver(const QVideoFrame &frame);

    const ResolutionPreset m_preset;
    const bool m_enableAudio;
    const EncoderCheck m_encoders;
    QtStateWait m_wait;
    std::unique_ptr<Capture> m_capture;
    std::unique_ptr<QtVideoRecorder> m_recorder; // after the capture: it goes first
    VideoFrameMapper m_mapper;
    CameraFrame m_latest;
    FrameCallback m_onFrame;
    QString m_cameraError;
    QSize m_previewSize;
    bool m_initialised = false;
    bool m_recording = false;
    bool m_disposed = false;
};

} // namespace ekyc
