#pragma once

#include "ekyc/camera_types.h"
#include "ekyc/export.h"

#include <QObject>
#include <QSize>

#include <QCoroTask>

#include <functional>
#include <memory>

namespace ekyc {

// How much picture a screen asks for; each camera service decides the resolution behind it.
enum class ResolutionPreset { Medium, High };

// One open camera. Its state changes only through these operations and each change emits
// `changed` (the screens redraw on it). Every operation that can fail throws CameraError.
// Frames arrive on the thread that owns the handle, the latest one replacing the one before.
class EKYC_EXPORT CameraHandle : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY changed)
    Q_PROPERTY(bool isRecordingVideo READ isRecordingVideo NOTIFY changed)
    Q_PROPERTY(QSize previewSize READ previewSize NOTIFY changed)

public:
    using FrameCallback = std::function<void(const CameraFrame &)>;

    explicit CameraHandle(CameraDescriptor description, QObject *parent = nullptr)
        : QObject(parent), m_description(std::move(description))
    {
    }

    const CameraDescriptor &description() const { return m_description; }
    virtual bool isInitialized() const = 0;
    virtual bool isRecordingVideo() const = 0;
    // The size of the frames the preview shows, in pixels; empty until initialised.
    virtual QSize previewSize() const = 0;

    // Opens the device and starts the preview. Completes when the first frame size is known.
    virtual QCoro::Task<> initialize() = 0;
    // Every frame from now on goes to onFrame as well as to the preview. Only once initialised.
    virtual void startImageStream(FrameCallback onFrame) = 0;
    // The latest frame, as the preview shows it; empty (format Unknown) before the first.
    virtual const CameraFrame &latestFrame() const = 0;

    virtual QCoro::Task<> prepareForVideoRecording() = 0;
    // Records H.264 in MP4 to outputFile, a path the caller owns (its folder must exist).
    virtual QCoro::Task<> startVideoRecording(QString outputFile) = 0;
    // Completes once the file is whole; yields its path.
    virtual QCoro::Task<QString> stopVideoRecording() = 0;

    // Stops the frames and any recording (its file is not kept) and releases the device. The
    // handle stays usable as a closed camera; disposing twice does nothing.
    virtual void dispose() = 0;

Q_SIGNALS:
    void changed();
    // latestFrame() was replaced.
    void frameArrived();

private:
    const CameraDescriptor m_description;
};

// What the module needs of a camera service.
class EKYC_EXPORT CameraService {
public:
    virtual ~CameraService() = default;
    // In the service's order. Fails with CameraError when the service cannot list them.
    virtual QCoro::Task<QList<CameraDescriptor>> availableCameras() = 0;
    // A closed camera on `camera`; initialize() opens it. Audio is recorded with the video when enableAudio.
    virtual std::unique_ptr<CameraHandle> open(const CameraDescriptor &camera, ResolutionPreset preset,
                                               bool enableAudio) = 0;
};

} // namespace ekyc
