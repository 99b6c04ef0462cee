// Speed of the virtual camera at 1280 x 720: decoding a video into frames of the camera's layout, and recording
// frames as the camera delivers them. Both run on GStreamer's threads beside the timing one, so each reports the
// wall time per frame (the rate the camera keeps up with) and the process's CPU time per frame (what the frames
// cost all threads together). Every frame is a new one: decoded afresh, or taken in turn from more frames than
// the caches hold.

#include "virtual_camera/frame_layout.h"
#include "virtual_camera/mp4_recorder.h"
#include "virtual_camera/video_footage.h"
#include "virtual_camera/virtual_camera_options.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <optional>
#include <vector>

using namespace ekyc;

namespace {

using namespace std::chrono_literals;

const QSize frameSize(1280, 720);
constexpr int framesPerSecond = 30;

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Detailed pictures, unlike the flat drawn footage: a noise texture that moves a few pixels a frame, as a
// hand-held camera's picture does, which costs the codec far more than flat colours.
class MovingTexture {
public:
    MovingTexture() : m_texture(frameSize + QSize(256, 256), QImage::Format_RGB32)
    {
        QRandomGenerator random(7);
        for (int y = 0; y < m_texture.height(); ++y) {
            auto *row = reinterpret_cast<quint32 *>(m_texture.scanLine(y));
            for (int x = 0; x < m_texture.width(); ++x) {
                const int level = 64 + (x * 3 + y * 2) % 96 + int(random.bounded(64));
                row[x] = qRgb(level, (level * 3) / 4 + 20, level / 2 + 40);
            }
        }
    }

    QImage at(int frame) const { return m_texture.copy(QRect(QPoint(frame * 3 % 256, frame * 2 % 256), frameSize)); }

private:
    QImage m_texture;
};

// Frames laid out as the camera delivers them, from the texture.
std::vector<CameraFrame> textureFrames(const FrameLayout &layout, int count)
{
    const MovingTexture texture;
    std::vector<CameraFrame> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(layout.frameOver(layout.bufferFromImage(texture.at(i))));
    return frames;
}

QString textureVideo(int frames)
{
    const QString file = scratch().filePath(QStringLiteral("texture.mp4"));
    if (QFile::exists(file))
        return file;
    const FrameLayout layout(frameSize, ChromaLayout::I420, 0);
    const MovingTexture texture;
    Mp4Recorder recorder(file, frameSize, Mp4Recorder::Backlog::Wait);
    for (int i = 0; i < frames; ++i)
        recorder.push(layout.frameOver(layout.bufferFromImage(texture.at(i))),
                      std::chrono::nanoseconds(std::int64_t(i) * 1'000'000'000 / framesPerSecond));
    QCoro::waitFor(recorder.finish());
    return file;
}

QString faceVideo()
{
    return QDir(VirtualCameraOptions::footageDirectory()).filePath(QStringLiteral("face_fill.mp4"));
}

// Counts the frames a source gives, on the source's thread, and lets the timing thread wait for the next.
class FrameCount {
public:
    void add(CameraFrame frame)
    {
        {
            const std::lock_guard lock(m_mutex);
            ++m_count;
            m_last = std::move(frame); // kept until the next, as a screen keeps the frame it shows
        }
        m_arrived.notify_one();
    }

    void waitFor(quint64 count)
    {
        std::unique_lock lock(m_mutex);
        m_arrived.wait(lock, [&] { return m_count >= count; });
    }

    std::vector<CameraFrame> taken;

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    quint64 m_count = 0;
    std::optional<CameraFrame> m_last;
};

enum Footage { FaceFootage, TextureFootage };

// Decoding, cropping and scaling (none here), converting to the layout and the one copy into the camera's buffer,
// per frame, as fast as it goes. A fixed count of frames stays within one play of the file (its loop would need
// the event loop this thread is busy timing).
void BM_VirtualCameraDecode(benchmark::State &state)
{
    const auto layout = ChromaLayout(state.range(0));
    const QString file = state.range(1) == FaceFootage ? faceVideo() : textureVideo(160);
    FrameCount count;
    VideoFootage video(
        file, FrameLayout(frameSize, layout, 0), [&count](CameraFrame frame) { count.add(std::move(frame)); },
        VideoFootage::Pacing::AsFastAsDecoded);
    video.start();
    count.waitFor(1); // the pipeline's start is not a frame's cost
    quint64 next = 1;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state)
        count.waitFor(++next);
    state.counters["cpu_ms_per_frame"] = (processCpuSeconds() - cpuBefore) * 1000 / double(state.iterations());
    state.SetLabel(layoutName(layout).toStdString() + (state.range(1) == FaceFootage ? ", face footage" : ", texture"));
}
BENCHMARK(BM_VirtualCameraDecode)
    ->ArgsProduct({{int(ChromaLayout::I420), int(ChromaLayout::Nv21)}, {FaceFootage, TextureFootage}})
    ->Iterations(110)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Packing the camera's frames to I420 and encoding them to H.264 in MP4, per frame. The recorder waits for the
// encoder here instead of dropping frames, so the time per frame is what the encoder keeps up with.
void BM_VirtualCameraRecord(benchmark::State &state)
{
    const auto layout = ChromaLayout(state.range(0));
    const FrameLayout frameLayout(frameSize, layout, 0);
    // 32 frames of 1.4 MB each: more than the caches hold, so every push reads a frame from memory as a new one.
    constexpr int poolSize = 32;
    std::vector<CameraFrame> frames;
    if (state.range(1) == FaceFootage) {
        FrameCount count;
        VideoFootage video(
            faceVideo(), frameLayout,
            [&count](CameraFrame frame) {
                if (count.taken.size() < poolSize)
                    count.taken.push_back(frame);
                count.add(std::move(frame));
            },
            VideoFootage::Pacing::AsFastAsDecoded);
        video.start();
        count.waitFor(poolSize + 1);
        frames = count.taken;
    } else {
        frames = textureFrames(frameLayout, poolSize);
    }
    const QString file = scratch().filePath(QStringLiteral("recorded.mp4"));
    Mp4Recorder recorder(file, frameSize, Mp4Recorder::Backlog::Wait);
    std::int64_t index = 0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        recorder.push(frames[std::size_t(index % poolSize)],
                      std::chrono::nanoseconds(index * 1'000'000'000 / framesPerSecond));
        ++index;
    }
    // The few frames still queued for the encoder when the loop ends are left out of the time, not of the CPU.
    QCoro::waitFor(recorder.finish());
    state.counters["cpu_ms_per_frame"] = (processCpuSeconds() - cpuBefore) * 1000 / double(state.iterations());
    QFile::remove(file);
    state.SetLabel(layoutName(layout).toStdString() + (state.range(1) == FaceFootage ? ", face footage" : ", texture"));
}
BENCHMARK(BM_VirtualCameraRecord)
    ->ArgsProduct({{int(ChromaLayout::I420), int(ChromaLayout::Nv21)}, {FaceFootage, TextureFootage}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the recorder hears of its file's end through the event loop
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
