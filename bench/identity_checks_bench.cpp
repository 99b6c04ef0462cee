// Speed of the face checks' per-frame path and of the frame conversion, each beside one libyuv
// conversion of the same frame measured in the same run, so the ratios hold across machines.

#include "identity_checks/ai_service/detector.h"
#include "identity_checks/ai_service/models/model_assets.h"
#include "identity_checks/utils/image_utils.h"
#include "identity_checks/utils/upright_bands.h"
#include "identity_checks/utils/yuv_rows.h"

#include <benchmark/benchmark.h>
#include <libyuv.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A camera-like I420 frame: tightly packed planes with varied content.
CameraFrame i420Frame(int width, int height)
{
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    QByteArray y(qsizetype(width) * height, '\0');
    QByteArray u(qsizetype(chromaWidth) * chromaHeight, '\0');
    QByteArray v(u.size(), '\0');
    for (qsizetype i = 0; i < y.size(); ++i)
        y[i] = char((i * 7 + i / width * 3) & 0xFF);
    for (qsizetype i = 0; i < u.size(); ++i) {
        u[i] = char((i * 5 + 64) & 0xFF);
        v[i] = char((i * 3 + 128) & 0xFF);
    }
    return {FrameFormatGroup::Yuv420,
            width,
            height,
            {FramePlane{y, width, 1, width, height}, FramePlane{u, chromaWidth, 1, chromaWidth, chromaHeight},
             FramePlane{v, chromaWidth, 1, chromaWidth, chromaHeight}}};
}

const auto *bytes(const FramePlane &plane)
{
    return reinterpret_cast<const std::uint8_t *>(plane.bytes.constData());
}

double libyuvSeconds(const CameraFrame &frame, QImage &out)
{
    const auto start = Clock::now();
    libyuv::I420ToABGR(bytes(frame.planes[0]), frame.planes[0].bytesPerRow, bytes(frame.planes[1]),
                       frame.planes[1].bytesPerRow, bytes(frame.planes[2]), frame.planes[2].bytesPerRow, out.bits(),
                       int(out.bytesPerLine()), frame.width, frame.height);
    benchmark::DoNotOptimize(out.constBits());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

template <typename Work> double secondsOf(Work &&work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The module's conversion (exact to its own colour formula) against libyuv's BT.601 I420 to
// ABGR, the same bytes in memory as the module's pixel format.
void BM_Yuv420ToPixelImage(benchmark::State &state)
{
    const CameraFrame frame = i420Frame(int(state.range(0)), int(state.range(1)));
    QImage libyuvOut(frame.width, frame.height, ImageUtils::pixelFormat);
    double module = 0, reference = 0;
    for (auto _ : state) {
        module += secondsOf([&] { benchmark::DoNotOptimize(ImageUtils::convertYUV420ToImage(frame)); });
        reference += libyuvSeconds(frame, libyuvOut);
    }
    const double n = double(state.iterations());
    state.counters["module_ms"] = 1e3 * module / n;
    state.counters["libyuv_ms"] = 1e3 * reference / n;
    state.counters["module_per_libyuv"] = module / reference;
}
BENCHMARK(BM_Yuv420ToPixelImage)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// One chroma row pair through each conversion kernel this processor runs (the portable one is what arm64 phones
// run), its rows in the first-level cache: the kernel's own speed, apart from memory. per_pixel is in seconds.
void BM_ConversionKernel(benchmark::State &state)
{
    const yuv_rows::Kernel kernel = yuv_rows::kernels()[std::size_t(state.range(0))];
    constexpr int width = 1280;
    std::vector<std::uint8_t> luma(2 * width), u(width / 2), v(width / 2);
    for (std::size_t i = 0; i < luma.size(); ++i)
        luma[i] = std::uint8_t(i * 7);
    for (std::size_t i = 0; i < u.size(); ++i) {
        u[i] = std::uint8_t(i * 5 + 64);
        v[i] = std::uint8_t(i * 3 + 128);
    }
    std::vector<std::uint32_t> out(2 * width);
    const yuv_rows::RowPair rows{{luma.data(), luma.data() + width}, {out.data(), out.data() + width}, 2};
    for (auto _ : state) {
        kernel.convert(u.data(), v.data(), width / yuv_rows::blockPixels, rows, yuv_rows::Stores::Cached);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(kernel.name);
    state.counters["per_pixel"] = benchmark::Counter(double(out.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                             benchmark::Counter::kInvert);
}
BENCHMARK(BM_ConversionKernel)->DenseRange(0, int(yuv_rows::kernels().size()) - 1);

// One frame of the face checks as the detection worker runs it: one pass over the frame that converts it band
// by band and makes the guide-frame crop of the upright image and, resized to the detector's input, the whole
// upright image and the crop; then each resized picture normalised into the model's input and the detector run. Each
// stage is timed; the model's own run is kept apart from the module's work around it.
void BM_FaceFramePath(benchmark::State &state)
{
    const std::shared_ptr<Interpreter> interpreter = Interpreter::fromFile(
        model_assets::path(model_assets::defaultModelDirectory(), model_assets::faceDetection), Detector::contract);
    const CameraFrame frame = i420Frame(1280, 720);
    const SdkConfig config{QSizeF(390, 844),
                           {0, 173, 390, 844 - 346},
                           ValidationStep::CARDFRONT,
                           {QStringLiteral("front"), LensDirection::Front, 270},
                           Platform::Android};
    const int turn = ImageUtils::uprightTurn(config);
    const QSize upright = quarterTurn(QSize(frame.width, frame.height), turn).size;
    const QRect cut = guideFrameRect(upright, config.screenSize, config.maskView);
    QImage libyuvOut(frame.width, frame.height, ImageUtils::pixelFormat);
    double pass = 0, normalise = 0, model = 0, decode = 0, reference = 0;
    for (auto _ : state) {
        Detector detector(interpreter); // a fresh one per frame, like the worker
        const QSize input = detector.inputSize(*interpreter);
        const std::size_t inputPixels = std::size_t(input.width()) * std::size_t(input.height());
        const auto resized = std::make_unique_for_overwrite<std::uint32_t[]>(2 * inputPixels);
        const std::span<std::uint32_t> whole(resized.get(), inputPixels),
            inCrop(resized.get() + inputPixels, inputPixels);
        const UprightSample samples[] = {{QRect(QPoint(0, 0), upright), input, whole}, {cut, input, inCrop}};
        pass += secondsOf([&] {
            FrameRows rows(frame);
            benchmark::DoNotOptimize(cropAndSampleUpright(rows, turn, cut, samples));
        });
        for (const auto &[pixels, imageSize] : {std::pair(whole, upright), std::pair(inCrop, cut.size())}) {
            normalise +=
                secondsOf([&] { normalisePixels(pixels, Detector::normalisation, interpreter->input().data()); });
            model += secondsOf([&] { interpreter->invoke(); });
            decode += secondsOf([&] {
                benchmark::DoNotOptimize(detector.decode(interpreter->output(1), interpreter->output(0), imageSize));
            });
        }
        reference += libyuvSeconds(frame, libyuvOut);
    }
    const double n = double(state.iterations());
    const double own = pass + normalise + decode;
    const auto ms = [n](double seconds) { return benchmark::Counter(1e3 * seconds / n); };
    state.counters["pass_ms"] = ms(pass);
    state.counters["normalise_ms"] = ms(normalise);
    state.counters["decode_ms"] = ms(decode);
    state.counters["own_ms"] = ms(own);
    state.counters["model_ms"] = ms(model);
    state.counters["libyuv_ms"] = ms(reference);
    state.counters["own_per_libyuv"] = own / reference;
}
BENCHMARK(BM_FaceFramePath)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
