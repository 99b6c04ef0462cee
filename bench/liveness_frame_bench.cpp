// What each camera frame costs the UI thread on the liveness screen, beside one libyuv conversion of
// the same frame measured in the same run: the camera handing the frame to the screen's stream
// callback, which offers it to the face checks (taken when no detection is in flight, dropped
// otherwise), and the preview converting it into its reused picture. The second row draws the preview
// in a window under the renderer of the run, which decides how the preview converts: run it on a display
// with QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=rhi QSG_RHI_BACKEND=opengl for OpenGL.

#include "bench_timing.h"
#include "camera/camera_preview.h"
#include "ekyc/key_value_store.h"
#include "shell/ekyc_module.h"
#include "step_three/liveness_screen_state.h"
#include "step_three/step_three_screens.h"
#include "support/fake_camera.h"
#include "support/fixtures.h"
#include "support/manual_timer_source.h"
#include "support/recording_shell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <libyuv.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ekyc;

namespace {

using bench_timing::msPerIteration;
using bench_timing::secondsOf;

// A planar I420 frame of the picture, tightly packed, as libyuv's reference conversion reads it.
CameraFrame i420Of(const QImage &picture)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    const int width = rgba.width(), height = rgba.height();
    const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    QByteArray y(qsizetype(width) * height, '\0');
    QByteArray u(qsizetype(chromaWidth) * chromaHeight, '\0');
    QByteArray v(u.size(), '\0');
    // libyuv's "ABGR" is R, G, B, A in memory: RGBA8888.
    libyuv::ABGRToI420(rgba.constBits(), int(rgba.bytesPerLine()), reinterpret_cast<std::uint8_t *>(y.data()), width,
                       reinterpret_cast<std::uint8_t *>(u.data()), chromaWidth,
                       reinterpret_cast<std::uint8_t *>(v.data()), chromaWidth, width, height);
    return {FrameFormatGroup::Yuv420,
            width,
            height,
            {FramePlane{y, width, 1, width, height}, FramePlane{u, chromaWidth, 1, chromaWidth, chromaHeight},
             FramePlane{v, chromaWidth, 1, chromaWidth, chromaHeight}}};
}

// More frames than the last-level cache holds, each in memory of its own, so every frame arrives cold as a
// camera's does. One face fills the oval of a 390 x 844 screen, so the checks run their whole path on it.
const std::vector<CameraFrame> &cameraFrames()
{
    static const std::vector<CameraFrame> frames = [] {
        constexpr int count = 32;
        std::vector<CameraFrame> made;
        for (int i = 0; i < count; ++i)
            made.push_back(i420Of(fixtures::blobs(QSize(1280, 720), {QRect(515 + i, 190, 250, 340)})));
        return made;
    }();
    return frames;
}

const auto *bytes(const FramePlane &plane)
{
    return reinterpret_cast<const std::uint8_t *>(plane.bytes.constData());
}

// What a picture shows, read back from a few of its rows so that no conversion can be skipped.
std::uint64_t readBack(const QImage &picture)
{
    std::uint64_t sum = 0;
    for (int y = 0; y < picture.height(); y += picture.height() / 8) {
        const auto *row = reinterpret_cast<const std::uint32_t *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); x += 64)
            sum += row[x];
    }
    return sum;
}

// One libyuv conversion of the frame into the reference picture: the scale of both rows.
double oneConversionOf(const CameraFrame &frame, QImage &reference)
{
    return secondsOf([&] {
        libyuv::I420ToABGR(bytes(frame.planes[0]), frame.planes[0].bytesPerRow, bytes(frame.planes[1]),
                           frame.planes[1].bytesPerRow, bytes(frame.planes[2]), frame.planes[2].bytesPerRow,
                           reference.bits(), int(reference.bytesPerLine()), frame.width, frame.height);
    });
}

// The liveness screen as the module makes it, on a camera that delivers the frames it is given.
struct LivenessScreen {
    LivenessScreen()
        : module({}, store, host, [](Screen::Id) { return QUrl(); }, &timers, {&cameras, nullptr, &foreground})
    {
        module.cameraListing().provide(cameras.cameras);
        state = module.stepThreeScreens().liveness(&screen);
        state->start();
        state->initTRESKSDK(QSizeF(390, 844));
        camera = cameras.last();
        const QDeadlineTimer loading(30000);
        while (!state->faceValidation()->isReady()) {
            if (loading.hasExpired())
                throw std::runtime_error("the face models did not load");
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    MemoryKeyValueStore store;
    RecordingHostChannel host;
    FakeCameraService cameras;
    FakeApplicationState foreground;
    ManualTimerSource timers;
    EKycModule module;
    QObject screen; // stands for the screen item, the state's owner
    LivenessScreenState *state = nullptr;
    FakeCameraHandle *camera = nullptr;
};

void BM_LivenessFrameOnTheUiThread(benchmark::State &state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("ekyc.identity_checks.debug=false"));

    const std::vector<CameraFrame> &frames = cameraFrames();
    LivenessScreen screen;
    const FaceValidation &checks = *screen.state->faceValidation();
    QImage preview;
    QImage reference(1280, 720, QImage::Format_RGBA8888);
    double take = 0, show = 0, libyuv = 0, replies = 0;
    std::int64_t taken = 0;
    std::uint64_t shown = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const CameraFrame &frame = frames[next++ % frames.size()];
        const bool free = !checks.isDetecting();
        const auto uiThread = [&] {
            take += secondsOf([&] { screen.camera->deliver(frame); });
            show += secondsOf([&] { CameraPreview::convert(screen.camera->latestFrame(), preview); });
        };
        const auto oneConversion = [&] { libyuv += oneConversionOf(frame, reference); };
        // Whichever reads the frame second finds some of it cached; each goes second every other frame.
        if (next % 2 == 0) {
            uiThread();
            oneConversion();
        } else {
            oneConversion();
            uiThread();
        }
        taken += free && checks.isDetecting() ? 1 : 0;
        // The checks' verdicts come back between frames, as they do on the screen.
        replies += secondsOf([] { QCoreApplication::processEvents(); });
        shown += readBack(preview) + readBack(reference);
    }
    benchmark::DoNotOptimize(shown);
    const double n = double(state.iterations());
    state.counters["take_ms"] = msPerIteration(state, take);
    state.counters["preview_ms"] = msPerIteration(state, show);
    state.counters["replies_ms"] = msPerIteration(state, replies);
    state.counters["libyuv_ms"] = msPerIteration(state, libyuv);
    state.counters["frame_per_libyuv"] = (take + show) / libyuv;
    state.counters["with_replies_per_libyuv"] = (take + show + replies) / libyuv;
    state.counters["taken_share"] = double(taken) / n;
}
BENCHMARK(BM_LivenessFrameOnTheUiThread)->Unit(benchmark::kMillisecond);

// The scene graph's share of a frame, timed where it happens: the synchronisation, in which the preview takes the
// frame while the UI thread waits, and the rendering that follows (the texture uploads and the drawing recorded; the
// graphics processor's own work is not waited for), on the render thread or, when the render loop has none, on the
// UI thread.
class FrameTimes : public QObject {
public:
    explicit FrameTimes(QQuickWindow &window)
    {
        using Clock = std::chrono::steady_clock;
        const auto since = [](Clock::time_point start) {
            return std::chrono::duration<double>(Clock::now() - start).count();
        };
        connect(
            &window, &QQuickWindow::beforeSynchronizing, this, [this] { m_mark = Clock::now(); }, Qt::DirectConnection);
        connect(
            &window, &QQuickWindow::afterSynchronizing, this,
            [this, since] {
                m_sync += since(m_mark);
                m_mark = Clock::now();
            },
            Qt::DirectConnection);
        connect(
            &window, &QQuickWindow::afterRendering, this,
            [this, since] {
                m_render += since(m_mark);
                m_renderOnUiThread = QThread::currentThread() == thread();
            },
            Qt::DirectConnection);
        // A frame counts once it is on screen: the render thread, and a software rasteriser's threads, are then idle.
        connect(
            &window, &QQuickWindow::frameSwapped, this, [this] { m_frames.fetch_add(1); }, Qt::DirectConnection);
    }

    int frames() const { return m_frames.load(); }
    // Read only between frames: the render thread writes them while a frame is drawn.
    double sync() const { return m_sync; }
    double render() const { return m_render; }
    bool renderOnUiThread() const { return m_renderOnUiThread; }

private:
    std::chrono::steady_clock::time_point m_mark;
    double m_sync = 0;
    double m_render = 0;
    bool m_renderOnUiThread = false;
    std::atomic<int> m_frames = 0;
};

// The processor time the calling thread spends in `work`: on two cores shared with the checks' workers, the render
// thread and a software rasteriser, the wall-clock time of a short call also holds the time the thread waited for a
// core.
template <typename Work> double threadSecondsOf(Work &&work)
{
    const auto now = [] {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
    };
    const double start = now();
    work();
    return now() - start;
}

const char *apiName(QSGRendererInterface::GraphicsApi api)
{
    switch (api) {
    case QSGRendererInterface::Software:
        return "software";
    case QSGRendererInterface::OpenGLRhi:
        return "OpenGL";
    default:
        return "another graphics API";
    }
}

// The liveness screen's frames as the customer sees them: the preview on the screen's camera, in a window the size
// of the benchmark's phone screen, each frame drawn before the next arrives. frame_per_libyuv counts what the UI thread
// does: taking the frame, waiting for the synchronisation and, when the render loop has no thread, the rendering;
// take_cpu_ms is the UI thread's own time in taking the frame.
void BM_LivenessFrameDrawnOnTheUiThread(benchmark::State &state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("ekyc.identity_checks.debug=false"));

    const std::vector<CameraFrame> &frames = cameraFrames();
    LivenessScreen screen;
    const FaceValidation &checks = *screen.state->faceValidation();
    QQuickWindow window;
    window.resize(390, 844);
    CameraPreview preview(window.contentItem());
    preview.setSize(QSizeF(390, 844));
    preview.setCamera(screen.camera);
    FrameTimes times(window);
    window.show();
    // Waits without spinning, so that the UI thread leaves the cores to the render thread and the checks' workers.
    const auto drawn = [&](int before) {
        QEventLoop wait;
        QObject::connect(&window, &QQuickWindow::frameSwapped, &wait, &QEventLoop::quit, Qt::QueuedConnection);
        QTimer::singleShot(10000, &wait, &QEventLoop::quit);
        if (times.frames() == before)
            wait.exec();
        return times.frames() != before;
    };
    screen.camera->deliver(frames.front());
    if (!drawn(0)) {
        state.SkipWithError("the window drew no frame");
        return;
    }
    state.SetLabel(std::string(apiName(window.rendererInterface()->graphicsApi())) +
                   (preview.convertsOnGpu() ? ", the shader converts" : ", converted here"));
    const double syncBefore = times.sync(), renderBefore = times.render();
    QImage reference(1280, 720, QImage::Format_RGBA8888);
    double take = 0, takeOwn = 0, libyuv = 0;
    std::int64_t taken = 0;
    std::uint64_t shown = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const CameraFrame &frame = frames[next++ % frames.size()];
        const auto uiThread = [&] {
            const int before = times.frames();
            const bool free = !checks.isDetecting();
            takeOwn += threadSecondsOf([&] { take += secondsOf([&] { screen.camera->deliver(frame); }); });
            taken += free && checks.isDetecting() ? 1 : 0;
            if (!drawn(before))
                state.SkipWithError("the window stopped drawing");
        };
        const auto oneConversion = [&] { libyuv += oneConversionOf(frame, reference); };
        if (next % 2 == 0) {
            uiThread();
            oneConversion();
        } else {
            oneConversion();
            uiThread();
        }
        shown += readBack(reference);
    }
    benchmark::DoNotOptimize(shown);
    const double sync = times.sync() - syncBefore, render = times.render() - renderBefore;
    state.counters["take_ms"] = msPerIteration(state, take);
    state.counters["take_cpu_ms"] = msPerIteration(state, takeOwn);
    state.counters["sync_ms"] = msPerIteration(state, sync);
    state.counters["render_ms"] = msPerIteration(state, render);
    state.counters["libyuv_ms"] = msPerIteration(state, libyuv);
    state.counters["frame_per_libyuv"] = (take + sync + (times.renderOnUiThread() ? render : 0)) / libyuv;
    state.counters["render_on_ui_thread"] = times.renderOnUiThread() ? 1 : 0;
    state.counters["taken_share"] = double(taken) / double(state.iterations());
}
// Timed by the wall clock: the UI thread sleeps while each frame is drawn.
BENCHMARK(BM_LivenessFrameDrawnOnTheUiThread)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
