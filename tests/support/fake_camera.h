#pragma once

#include "camera/camera_service.h"
#include "ekyc/camera_permission.h"
#include "foundation/application_state.h"
#include "foundation/link_opener.h"

#include <QList>
#include <QPointer>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace ekyc {

// A camera the test drives: it initialises, records and fails as told, and delivers the frames the
// test hands it, on the test's thread.
class FakeCameraHandle final : public CameraHandle {
    Q_OBJECT

public:
    struct Script {
        std::optional<QString> initialiseError; // CameraError text
        std::optional<QString> prepareError;
        std::optional<QString> startError;
        std::optional<QString> stopError;
        bool stopYieldsNoFile = false;
        // initialize and prepareForVideoRecording wait for releaseInitialise() and releasePrepare(),
        // as a device that takes its time does.
        bool holdInitialise = false;
        bool holdPrepare = false;
        QSize frameSize{1280, 720};
    };

    FakeCameraHandle(CameraDescriptor description, ResolutionPreset preset, bool audio, Script script);

    bool isInitialized() const override { return m_initialised; }
    bool isRecordingVideo() const override { return m_recording; }
    QSize previewSize() const override { return m_initialised ? m_script.frameSize : QSize(); }
    QCoro::Task<> initialize() override;
    void startImageStream(FrameCallback onFrame) override;
    const CameraFrame &latestFrame() const override { return m_latest; }
    QCoro::Task<> prepareForVideoRecording() override;
    QCoro::Task<> startVideoRecording(QString outputFile) override;
    QCoro::Task<QString> stopVideoRecording() override;
    void dispose() override;

    // As the device would: becomes the latest frame, reaches the preview and the stream.
    void deliver(const CameraFrame &frame);
    // End a held initialize and a held prepareForVideoRecording.
    void releaseInitialise() { Q_EMIT initialiseReleased(); }
    void releasePrepare() { Q_EMIT prepareReleased(); }

    const ResolutionPreset preset;
    const bool audio;
    bool streaming() const { return static_cast<bool>(m_onFrame); }
    bool disposed() const { return m_disposed; }
    int prepareCount = 0;
    QString recordingFile; // the file of the last started recording

Q_SIGNALS:
    void initialiseReleased();
    void prepareReleased();

private:
    Script m_script;
    bool m_initialised = false;
    bool m_recording = false;
    bool m_disposed = false;
    FrameCallback m_onFrame;
    CameraFrame m_latest;
};

// Ends the held listings of a FakeCameraService.
class FakeListingGate final : public QObject {
    Q_OBJECT

Q_SIGNALS:
    void released();
};

class FakeCameraService final : public CameraService {
public:
    QCoro::Task<QList<CameraDescriptor>> availableCameras() override;
    std::unique_ptr<CameraHandle> open(const CameraDescriptor &camera, ResolutionPreset preset,
                                       bool enableAudio) override;

    // The handles opened so far, oldest first; a disposed-and-deleted handle reads as null.
    QList<QPointer<FakeCameraHandle>> opened;
    FakeCameraHandle *last() const { return opened.isEmpty() ? nullptr : opened.constLast().data(); }
    // How many opened handles are still alive and not disposed.
    int liveCount() const;

    QList<CameraDescriptor> cameras{{QStringLiteral("back"), LensDirection::Back, 90},
                                    {QStringLiteral("front"), LensDirection::Front, 270}};
    std::optional<QString> listingError; // CameraError from availableCameras
    bool listingFailsOtherwise = false;  // a non-camera exception from availableCameras
    // availableCameras waits for releaseListing(), as a multimedia back end that takes its time does.
    bool holdListing = false;
    int listingCount = 0; // how many times availableCameras was called
    void releaseListing() { Q_EMIT m_listingGate.released(); }
    FakeCameraHandle::Script script; // for every handle opened from now on

private:
    FakeListingGate m_listingGate;
};

// A grey frame as a phone delivers it: YUV 4:2:0, three planes, rows as wide as the frame.
CameraFrame fakeYuvFrame(QSize size, quint8 luma = 128);

class FakeApplicationState final : public ApplicationState {
    Q_OBJECT

public:
    bool isActive() const override { return m_active; }
    void setActive(bool active);

private:
    bool m_active = true;
};

// Answers as the test says: at once, granted or refused, or only when the test calls answer(), as a
// platform does once the customer has closed its dialog.
class FakeCameraPermission final : public CameraPermission {
    Q_OBJECT

public:
    enum class Reply { Grant, Refuse, Hold };
    Q_ENUM(Reply)

    void request() override;
    void answer(bool granted) { Q_EMIT answered(granted); }

    Reply reply = Reply::Grant; // for every request from now on
    int requestCount = 0;
};

// Records what was opened; "can open" is what the test says.
class RecordingLinkOpener final : public LinkOpener {
public:
    bool canLaunch(const QUrl &url) const override { return launchable && url.isValid(); }
    bool launch(const QUrl &url) override
    {
        launched.append(url);
        return canLaunch(url);
    }

    bool launchable = true;
    QList<QUrl> launched;
};

} // namespace ekyc
