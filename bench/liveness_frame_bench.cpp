// What each camera frame costs the UI thread on the liveness screen, beside one libyuv conversion of
// the same frame measured in the same run: the camera handing the frame to the screen's stream
// callback, which offers it to the face checks (taken when no detection is in flight, dropped
// otherwise), and the preview converting it into its reused picture.

#include "bench_timing.h"
#include "camera/camera_preview.h"
#include "shell/ekyc_module.h"
#include "ekyc/key_value_store.h"
#include "step_three/liveness_screen_state.h"
#include "step_three/step_three_screens.h"
#include "support/fake_camera.h"
#include "support/fixtures.h"
#include "support/manual_timer_source.h"
#include "support/recording_shell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>
#include <libyuv.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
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
        const auto oneConversion = [&] {
            libyuv += secondsOf([&] {
                libyuv::I420ToABGR(bytes(frame.planes[0]), frame.planes[0].bytesPerRow, bytes(frame.planes[1]),
                                   frame.planes[1].bytesPerRow, bytes(frame.planes[2]), frame.planes[2].bytesPerRow,
                                   reference.bits(), int(reference.bytesPerLine()), frame.width, frame.height);
            });
        };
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

} // namespace
