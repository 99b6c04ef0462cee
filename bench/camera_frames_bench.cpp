// Speed of turning Qt Multimedia's frames into the module's camera frames, per 1280 x 720 frame: NV12 is copied
// once, YUYV converted to I420 by libyuv. Each iteration maps a fresh frame, as the camera delivers them, while
// the previous result is still held, as the handle holds its latest frame.

#include "camera/video_frame_mapper.h"

#include <benchmark/benchmark.h>

#include <QVideoFrame>

#include <chrono>
#include <cstring>

using namespace ekyc;

namespace {

QVideoFrame cameraLikeFrame(QVideoFrameFormat::PixelFormat format, QSize size)
{
    QVideoFrame frame(QVideoFrameFormat(size, format));
    if (frame.map(QVideoFrame::WriteOnly)) {
        for (int plane = 0; plane < frame.planeCount(); ++plane) {
            uchar *bytes = frame.bits(plane);
            for (int i = 0; i < frame.mappedBytes(plane); ++i)
                bytes[i] = uchar(i * 7 + plane * 64);
        }
        frame.unmap();
    }
    return frame;
}

void BM_MapVideoFrame(benchmark::State &state, QVideoFrameFormat::PixelFormat format)
{
    const QSize size(int(state.range(0)), int(state.range(1)));
    const QVideoFrame pattern = cameraLikeFrame(format, size);
    VideoFrameMapper mapper;
    CameraFrame latest;
    for (auto _ : state) {
        // A fresh frame of the same bytes: Qt's copy of a frame shares its buffer, so it is copied by hand.
        QVideoFrame frame(QVideoFrameFormat(size, format));
        QVideoFrame source(pattern);
        if (!frame.map(QVideoFrame::WriteOnly) || !source.map(QVideoFrame::ReadOnly)) {
            state.SkipWithError("the frame does not map");
            break;
        }
        for (int plane = 0; plane < frame.planeCount(); ++plane)
            std::memcpy(frame.bits(plane), source.bits(plane), std::size_t(frame.mappedBytes(plane)));
        frame.unmap();
        source.unmap();

        const auto start = std::chrono::steady_clock::now();
        latest = mapper.map(frame);
        benchmark::DoNotOptimize(latest.planes.constData());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (latest.format == FrameFormatGroup::Unknown)
        state.SkipWithError("the frame was not mapped");
}
BENCHMARK_CAPTURE(BM_MapVideoFrame, nv12, QVideoFrameFormat::Format_NV12)
    ->Args({1280, 720})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MapVideoFrame, yuyv, QVideoFrameFormat::Format_YUYV)
    ->Args({1280, 720})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
