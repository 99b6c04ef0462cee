#pragma once

#include "virtual_camera/footage_source.h"
#include "virtual_camera/gstreamer_pipeline.h"

#include <gst/app/gstappsink.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace ekyc {

// A video file played as camera frames through GStreamer: decoded, cropped to the layout's aspect ratio and
// scaled to its size, converted to its chroma layout, then copied once into a buffer of the layout on the
// streaming thread. Played at its own rate, or as fast as it decodes; from its start again at its end.
class VideoFootage final : public FootageSource {
    Q_OBJECT

public:
    enum class Pacing { FootageRate, AsFastAsDecoded };

    VideoFootage(QString file, FrameLayout layout, FrameSink sink, Pacing pacing);
    ~VideoFootage() override;

    // Throws CameraError when the file cannot be opened or the pipeline not built.
    void start() override;

private:
    static GstFlowReturn onSample(GstAppSink *sink, gpointer self);
    void copyOut(GstSample *sample);
    void rewind();

    const QString m_file;
    const FrameLayout m_layout;
    const FrameSink m_sink;
    const Pacing m_pacing;
    std::unique_ptr<Pipeline> m_pipeline;
    std::vector<std::uint8_t> m_turned; // a turned sensor's frame as I420, on the streaming thread only
};

} // namespace ekyc
