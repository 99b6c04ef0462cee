#pragma once

#include "ekyc/camera_types.h"
#include "virtual_camera/gstreamer_pipeline.h"
#include "virtual_camera/outcome.h"

#include <QCoroTask>
#include <QSize>
#include <QString>

#include <gst/app/gstappsrc.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace ekyc {

// Records camera frames to an MP4 file holding H.264, through GStreamer's LGPL plugins only:
// appsrc ! openh264enc ! h264parse ! mp4mux ! filesink. Each frame is packed to I420 (the encoder's only input)
// on the caller's thread, which is its one copy, and encoded on GStreamer's. The file is whole only once finish()
// completes; a recording that is aborted, fails or is destroyed before then leaves no file behind.
class Mp4Recorder : public QObject {
    Q_OBJECT

public:
    // What push does while the encoder is behind: a camera drops the frame, as its thread must never wait; a
    // generator of footage waits, as every frame counts.
    enum class Backlog { DropFrame, Wait };

    // Throws CameraError naming the elements this installation lacks, such as "... openh264enc is missing".
    static void checkElements();

    // Starts the pipeline. Throws CameraError when it cannot start (an element is missing, the file cannot be
    // written).
    Mp4Recorder(QString file, QSize frameSize, Backlog backlog, QObject *parent = nullptr);
    ~Mp4Recorder() override;

    const QString &file() const { return m_file; }

    // A YUV 4:2:0 frame of the recording's size, at its time from the recording's start (times must increase).
    // Ignored once finishing, finished or failed. Throws FrameError for a frame the module would refuse too.
    void push(const CameraFrame &frame, std::chrono::nanoseconds timestamp);
    // Ends the stream and completes once the file is whole, yielding its path. Throws CameraError for a
    // recording that failed or was aborted.
    QCoro::Task<QString> finish();
    // Stops at once and removes the file; a finished recording keeps its file.
    void abort();

    // Frames dropped because the encoder was behind.
    quint64 droppedFrames() const { return m_dropped.load(); }

private:
    void fail(const QString &reason);

    const QString m_file;
    const QSize m_size;
    const Backlog m_backlog;
    std::unique_ptr<Pipeline> m_pipeline;
    GstAppSrc *m_source = nullptr; // owned by the pipeline
    Outcome m_end;
    bool m_ending = false;
    std::atomic<quint64> m_dropped = 0;
};

} // namespace ekyc
