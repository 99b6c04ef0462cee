#pragma once

#include "camera/camera_service.h"
#include "virtual_camera/footage_board.h"
#include "virtual_camera/footage_source.h"
#include "virtual_camera/latest_frame_mailbox.h"
#include "virtual_camera/mp4_recorder.h"
#include "virtual_camera/outcome.h"

#include <QElapsedTimer>

#include <memory>

namespace ekyc {

// One open virtual camera: its entry's footage played as frames of the layout, delivered on the thread that owns
// the handle (newest only: a frame the thread had no time for is dropped), and recorded to MP4 on demand.
class VirtualCameraHandle final : public CameraHandle {
    Q_OBJECT

public:
    struct Setup {
        int entry;
        FrameLayout layout;
        double pictureFrameRate;
        std::shared_ptr<FootageBoard> board;
    };

    VirtualCameraHandle(CameraDescriptor description, Setup setup, QObject *parent = nullptr);
    // Disposes the camera.
    ~VirtualCameraHandle() override;

    bool isInitialized() const override { return m_initialised; }
    bool isRecordingVideo() const override { return m_recording; }
    QSize previewSize() const override { return m_initialised ? m_layout.size() : QSize(); }

    // Starts the entry's footage; completes with its first frame. Throws CameraError naming footage that is
    // missing or cannot be played, and for a disposed camera.
    QCoro::Task<> initialize() override;
    void startImageStream(FrameCallback onFrame) override;
    const CameraFrame &latestFrame() const override { return m_latest; }

    // Throws CameraError when a recording element is missing (openh264enc, say).
    QCoro::Task<> prepareForVideoRecording() override;
    QCoro::Task<> startVideoRecording(QString outputFile) override;
    QCoro::Task<QString> stopVideoRecording() override;

    // Also aborts a stop in progress, which then fails.
    void dispose() override;

    // Frames the footage gave and frames that reached this thread; the others were dropped.
    quint64 offeredFrames() const { return m_mailbox.offeredCount(); }
    quint64 deliveredFrames() const { return m_mailbox.deliveredCount(); }

private:
    void requireInitialised() const;
    // Throws CameraError for footage that cannot be opened.
    void startFootage();
    void onFootageChanged(int entry);
    void onFootageFailed(const QString &reason);
    void onFrame(const CameraFrame &frame);

    const int m_entry;
    const FrameLayout m_layout;
    const double m_pictureFrameRate;
    const std::shared_ptr<FootageBoard> m_board;
    LatestFrameMailbox m_mailbox;
    std::unique_ptr<FootageSource> m_source; // after the mailbox, which it feeds
    std::unique_ptr<Outcome> m_opening;      // the first frame of the current initialisation
    std::unique_ptr<Mp4Recorder> m_recorder; // from the start of a recording to the end of its stop
    QElapsedTimer m_recordingClock;
    FrameCallback m_onFrame;
    CameraFrame m_latest;
    bool m_initialised = false;
    bool m_recording = false;
    bool m_disposed = false;
    bool m_switchingFootage = false; // until the first frame of footage set while open
};

} // namespace ekyc
