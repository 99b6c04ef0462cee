// Speed of the frame conversion and of the face checks' per-frame path for each camera layout, each beside libyuv's
// conversion of the same frame measured in the same iteration, so the ratios hold across machines.

#include "identity_checks/ai_service/card_validation.h"
#include "identity_checks/ai_service/detector.h"
#include "identity_checks/ai_service/image_classifier.h"
#include "identity_checks/ai_service/models/model_assets.h"
#include "identity_checks/utils/image_utils.h"
#include "identity_checks/utils/jpeg_writer.h"
#include "identity_checks/utils/upright_bands.h"
#include "identity_checks/utils/yuv_rows.h"

#include "bench_timing.h"
#include "camera_layouts.h"

#include <benchmark/benchmark.h>
#include <libyuv.h>
#include <sys/resource.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace ekyc;

namespace {

using bench_frames::Layout;
using bench_timing::FacePathTimes;
using bench_timing::msPerIteration;
using bench_timing::secondsOf;

// One 32-bit word of every cache line of the output, so that a conversion whose stores bypass the caches pays for
// them being read afterwards, as the crop and the resize that follow it do.
std::uint64_t readBack(const QImage &image)
{
    std::uint64_t sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const std::uint32_t *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 16)
            sum += row[x];
    }
    return sum;
}

// libyuv's two conversions of a layout into the module's byte order: BT.601 limited range (the common call) and
// BT.601 full range (JPEG constants), the module's own formula.
enum class Range { Limited, Full };

void libyuvConvert(const bench_frames::FrameBuffer &in, Range range, QImage &out)
{
    const int w = in.width(), h = in.height();
    auto *dst = out.bits();
    const int dstStride = int(out.bytesPerLine());
    const bool full = range == Range::Full;
    switch (in.layout()) {
    case Layout::I420:
        (full ? libyuv::J420ToABGR : libyuv::I420ToABGR)(in.luma(), in.lumaStride(), in.u(), in.chromaStride(), in.v(),
                                                         in.chromaStride(), dst, dstStride, w, h);
        return;
    // ABGR is ARGB with the chroma planes swapped, so NV12 to ABGR is libyuv's NV21 to ARGB with the mirrored
    // constants, which is how libyuv's own NV12ToABGR is built.
    case Layout::NV12:
        if (full)
            libyuv::NV21ToARGBMatrix(in.luma(), in.lumaStride(), in.interleavedChroma(), in.chromaStride(), dst,
                                     dstStride, &libyuv::kYvuJPEGConstants, w, h);
        else
            libyuv::NV12ToABGR(in.luma(), in.lumaStride(), in.interleavedChroma(), in.chromaStride(), dst, dstStride, w,
                               h);
        return;
    case Layout::NV21:
        if (full)
            libyuv::NV12ToARGBMatrix(in.luma(), in.lumaStride(), in.interleavedChroma(), in.chromaStride(), dst,
                                     dstStride, &libyuv::kYvuJPEGConstants, w, h);
        else
            libyuv::NV21ToABGR(in.luma(), in.lumaStride(), in.interleavedChroma(), in.chromaStride(), dst, dstStride, w,
                               h);
        return;
    }
}

// Guards the comparison: libyuv's full-range call must read the layout as the module does (a swapped chroma order
// or a wrong plane would be off by tens). Red and blue agree within a step; green within a few, the module's
// weight of U in green being 0.355 against the JPEG constants' 0.344.
bool sameImage(const QImage &module, const QImage &libyuvFull)
{
    for (int y = 0; y < module.height(); ++y) {
        const uchar *a = module.constScanLine(y);
        const uchar *b = libyuvFull.constScanLine(y);
        for (int x = 0; x < module.width() * 4; ++x)
            if (std::abs(int(a[x]) - int(b[x])) > 6)
                return false;
    }
    return true;
}

// Each side converts a different frame of the ring in an iteration, a third of the ring apart, so that with fresh
// frames every side meets every frame cold; with one frame every side meets it hot.
const bench_frames::FrameBuffer &frameOf(const std::vector<bench_frames::FrameBuffer> &ring, std::size_t iteration,
                                         std::size_t side)
{
    return ring[(iteration + side * ring.size() / 3) % ring.size()];
}

// The module's conversion entry point (a new pixel image per frame) against libyuv's two calls; each side's time
// includes reading its output back.
void convertSideBySide(benchmark::State &state, Layout layout, int width, int height, bool fresh)
{
    const auto &ring = bench_frames::ring(layout, width, height, fresh);
    QImage limited(width, height, ImageUtils::pixelFormat), full(width, height, ImageUtils::pixelFormat);
    libyuvConvert(ring[0], Range::Full, full);
    if (!sameImage(ImageUtils::convertYUV420ToImage(ring[0].frame()), full)) {
        state.SkipWithError("libyuv's full-range conversion and the module's disagree");
        return;
    }
    double module = 0, moduleWrite = 0, bt601 = 0, bt601Write = 0, fullRange = 0;
    std::uint64_t sum = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto &mine = frameOf(ring, i, 0);
        module += secondsOf([&] {
            QImage image;
            moduleWrite += secondsOf([&] { image = ImageUtils::convertYUV420ToImage(mine.frame()); });
            sum += readBack(image);
        });
        bt601 += secondsOf([&] {
            bt601Write += secondsOf([&] { libyuvConvert(frameOf(ring, i, 1), Range::Limited, limited); });
            sum += readBack(limited);
        });
        fullRange += secondsOf([&] {
            libyuvConvert(frameOf(ring, i, 2), Range::Full, full);
            sum += readBack(full);
        });
        ++i;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["module_ms"] = msPerIteration(state, module);
    state.counters["bt601_ms"] = msPerIteration(state, bt601);
    state.counters["full_ms"] = msPerIteration(state, fullRange);
    state.counters["vs_libyuv"] = module / bt601;
    state.counters["vs_libyuv_full"] = module / fullRange;
    state.counters["write_vs_libyuv"] = moduleWrite / bt601Write;
    state.counters["frames"] = double(ring.size());
}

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
        kernel.convert({u.data(), v.data(), 1}, width / yuv_rows::blockPixels, rows, yuv_rows::Stores::Cached);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(kernel.name);
    state.counters["per_pixel"] = benchmark::Counter(double(out.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                             benchmark::Counter::kInvert);
}
BENCHMARK(BM_ConversionKernel)->DenseRange(0, int(yuv_rows::kernels().size()) - 1);

// One frame of the face checks as the detection worker runs it: one pass over the rows of the frame that the
// models' nearest-neighbour samples pick, which makes the whole upright image and its guide-frame crop resized to
// the detector's input and the crop resized to the liveness model's; then each detector input normalised into the
// model's input and the detector run. Each stage is timed; the model's own run is kept apart from the module's work
// around it. The scale is one libyuv conversion (BT.601, and full range) of a frame of the same layout, timed in the
// same iteration.
void facePath(benchmark::State &state, Layout layout, int width, int height, bool fresh)
{
    const std::shared_ptr<Interpreter> interpreter = Interpreter::fromFile(
        model_assets::path(model_assets::standInModelDirectory(), model_assets::faceDetection), Detector::contract);
    const QSize livenessInput = ImageClassifier::inputSize(
        *Interpreter::fromFile(model_assets::path(model_assets::standInModelDirectory(), model_assets::faceLiveness),
                               ImageClassifier::contract));
    const auto &ring = bench_frames::ring(layout, width, height, fresh);
    const SdkConfig config{QSizeF(390, 844),
                           {0, 173, 390, 844 - 346},
                           ValidationStep::CARDFRONT,
                           {QStringLiteral("front"), LensDirection::Front, 270},
                           Platform::Android};
    const int turn = ImageUtils::uprightTurn(config);
    const QSize upright = quarterTurn(QSize(width, height), turn).size;
    const QRect cut = guideFrameRect(upright, config.screenSize, config.maskView);
    QImage limited(width, height, ImageUtils::pixelFormat), full(width, height, ImageUtils::pixelFormat);
    FacePathTimes times;
    double bt601 = 0, fullRange = 0;
    // Kept across frames, as the worker keeps them.
    ImagePool livenessInputs;
    std::vector<std::uint32_t> resized;
    std::size_t i = 0;
    for (auto _ : state) {
        Detector detector(interpreter); // a fresh one per frame, like the worker
        const QSize input = detector.inputSize(*interpreter);
        const std::size_t inputPixels = std::size_t(input.width()) * std::size_t(input.height());
        resized.resize(2 * inputPixels);
        const std::span<std::uint32_t> whole(resized.data(), inputPixels),
            inCrop(resized.data() + inputPixels, inputPixels);
        const auto &mine = frameOf(ring, i, 0);
        times.pass += secondsOf([&] {
            QImage &liveness = livenessInputs.take(livenessInput);
            const UprightSample samples[] = {
                {QRect(QPoint(0, 0), upright), input, whole},
                {cut, input, inCrop},
                {cut,
                 livenessInput,
                 {reinterpret_cast<std::uint32_t *>(liveness.bits()),
                  std::size_t(livenessInput.width()) * std::size_t(livenessInput.height())}}};
            FrameRows rows(mine.frame());
            sampleUpright(rows, turn, samples);
            benchmark::DoNotOptimize(liveness.constBits());
        });
        // Bindings captured by name: clang before 16 cannot capture a structured binding.
        for (const auto &[pixels, imageSize] : {std::pair(whole, upright), std::pair(inCrop, cut.size())}) {
            times.normalise += secondsOf([&, &pixels = pixels] {
                normalisePixels(pixels, Detector::normalisation, interpreter->input().data());
            });
            times.model += secondsOf([&] { interpreter->invoke(); });
            times.decode += secondsOf([&, &imageSize = imageSize] {
                benchmark::DoNotOptimize(detector.decode(interpreter->output(1), interpreter->output(0), imageSize));
            });
        }
        bt601 += secondsOf([&] { libyuvConvert(frameOf(ring, i, 1), Range::Limited, limited); });
        fullRange += secondsOf([&] { libyuvConvert(frameOf(ring, i, 2), Range::Full, full); });
        benchmark::DoNotOptimize(readBack(limited) + readBack(full));
        ++i;
    }
    times.report(state);
    state.counters["bt601_ms"] = msPerIteration(state, bt601);
    state.counters["full_ms"] = msPerIteration(state, fullRange);
    state.counters["vs_libyuv"] = times.own() / bt601;
    state.counters["vs_libyuv_full"] = times.own() / fullRange;
    state.counters["frames"] = double(ring.size());
}

// One word of every cache line of the bytes.
std::uint64_t readBack(const QByteArray &bytes)
{
    std::uint64_t sum = 0;
    for (qsizetype i = 0; i < bytes.size(); i += 64)
        sum += std::uint8_t(bytes[i]);
    return sum;
}

long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The document screen's press: the picture it classified, encoded as the upload sends it (JPEG, quality 100).
class EncodingCallback final : public CardValidationCallBack {
public:
    void takePicture(const QImage &image, CardValidationClass, bool) override
    {
        crop = image;
        seconds += secondsOf([&] { jpeg = encodeJpeg(image, 100); });
    }

    QImage crop;
    QByteArray jpeg;
    double seconds = 0; // in the encoding
};

// libjpeg-turbo's own compressor with its buffer kept across presses, as libyuv's image is.
class TurboCompressor {
public:
    TurboCompressor() : m_handle(tjInitCompress()) {}
    ~TurboCompressor()
    {
        tjFree(m_buffer);
        tjDestroy(m_handle);
    }
    TurboCompressor(const TurboCompressor &) = delete;
    TurboCompressor &operator=(const TurboCompressor &) = delete;

    // The rectangle of the image at quality 100 with the given chroma subsampling; the bytes until the next call.
    std::pair<const std::uint8_t *, std::size_t> compress(const QImage &image, QRect rect, int subsampling)
    {
        unsigned long size = m_capacity;
        const uchar *at = image.constScanLine(rect.y()) + 4 * rect.x();
        if (tjCompress2(m_handle, at, rect.width(), int(image.bytesPerLine()), rect.height(), TJPF_RGBX, &m_buffer,
                        &size, subsampling, 100, 0) != 0)
            return {nullptr, 0};
        m_capacity = std::max(m_capacity, size);
        return {m_buffer, size};
    }

private:
    tjhandle m_handle;
    unsigned char *m_buffer = nullptr;
    unsigned long m_capacity = 0;
};

// The chroma subsampling of a JPEG picture, so that libjpeg-turbo is asked for the same work as the module's writer.
int subsamplingOf(const QByteArray &jpeg)
{
    tjhandle handle = tjInitDecompress();
    int width = 0, height = 0, subsampling = -1, colours = 0;
    tjDecompressHeader3(handle, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                        static_cast<unsigned long>(jpeg.size()), &width, &height, &subsampling, &colours);
    tjDestroy(handle);
    return subsampling;
}

// A press on the document capture screen at 1280 x 720 as the module does it (the frame converted, turned upright and
// cropped to the guide frame, the crop classified by the stand-in document model, the crop encoded as JPEG at quality
// 100) against a libyuv conversion of a whole frame of the same layout and libjpeg-turbo's tjCompress2 of the same
// crop's pixels at quality 100 with the same subsampling, in the same iteration. Both JPEG outputs are read back.
// `module_faults` are the page faults of one press.
void capturePress(benchmark::State &state, Layout layout, int width, int height, bool fresh)
{
    const auto &ring = bench_frames::ring(layout, width, height, fresh);
    // The back camera of an Android phone, sensor turned a quarter, on the capture screen's guide frame.
    const QSizeF screen(390, 844);
    const SdkConfig config{screen,
                           {16, 210, screen.width() - 32, 228},
                           ValidationStep::CARDFRONT,
                           {QStringLiteral("back"), LensDirection::Back, 90},
                           Platform::Android};
    EncodingCallback pressed;
    CardValidation validation(config, pressed, model_assets::defaultModelDirectory());
    while (!validation.isLoaded())
        std::this_thread::yield();
    const int turn = ImageUtils::uprightTurn(config);
    const QSize upright = quarterTurn(QSize(width, height), turn).size;
    const QRect cut = guideFrameRect(upright, config.screenSize, config.maskView);
    // The crop's pixels in the frame: a quarter turn clockwise takes source (x, y) to upright (h - 1 - y, x).
    const QRect source(cut.y(), height - cut.x() - cut.width(), cut.height(), cut.width());
    validation.detect(ring[0].frame());
    const int subsampling = subsamplingOf(pressed.jpeg);
    QImage limited(width, height, ImageUtils::pixelFormat), full(width, height, ImageUtils::pixelFormat);
    TurboCompressor turbo;
    libyuvConvert(ring[0], Range::Full, full);
    if (subsampling < 0 || !turbo.compress(full, source, subsampling).first) {
        state.SkipWithError("the module's JPEG or libjpeg-turbo's compression failed");
        return;
    }
    double module = 0, bt601 = 0, fullRange = 0;
    pressed.seconds = 0;
    long faults = 0;
    std::uint64_t sum = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const long before = pageFaults();
        module += secondsOf([&] {
            validation.detect(frameOf(ring, i, 0).frame());
            sum += readBack(pressed.jpeg);
        });
        faults += pageFaults() - before;
        const auto baseline = [&](Range range, QImage &image, std::size_t side) {
            return secondsOf([&] {
                libyuvConvert(frameOf(ring, i, side), range, image);
                const auto compressed = turbo.compress(image, source, subsampling);
                for (std::size_t at = 0; at < compressed.second; at += 64)
                    sum += compressed.first[at];
            });
        };
        bt601 += baseline(Range::Limited, limited, 1);
        fullRange += baseline(Range::Full, full, 2);
        ++i;
    }
    benchmark::DoNotOptimize(sum);
    const double n = double(state.iterations());
    state.counters["module_ms"] = msPerIteration(state, module);
    state.counters["bt601_turbo_ms"] = msPerIteration(state, bt601);
    state.counters["full_turbo_ms"] = msPerIteration(state, fullRange);
    state.counters["vs_libyuv_turbo"] = module / bt601;
    state.counters["vs_libyuv_turbo_full"] = module / fullRange;
    state.counters["jpeg_ms"] = msPerIteration(state, pressed.seconds);
    state.counters["module_faults"] = double(faults) / n;
    state.counters["crop_pixels"] = double(cut.width()) * cut.height();
    state.counters["frames"] = double(ring.size());
}

// Convert/<layout>/<W>x<H>[/fresh], FacePath/<layout>/<W>x<H>[/fresh] and CapturePress/<layout>/1280x720[/fresh].
[[maybe_unused]] const bool registered = [] {
    for (const Layout layout : bench_frames::layouts)
        for (const auto &[width, height] : {std::pair(1280, 720), std::pair(1920, 1080)})
            for (const bool fresh : {false, true}) {
                const std::string name = std::string(bench_frames::name(layout)) + "/" + std::to_string(width) + "x" +
                                         std::to_string(height) + (fresh ? "/fresh" : "");
                benchmark::RegisterBenchmark(("Convert/" + name).c_str(), convertSideBySide, layout, width, height,
                                             fresh)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(("FacePath/" + name).c_str(), facePath, layout, width, height, fresh)
                    ->Unit(benchmark::kMillisecond);
                if (width == 1280)
                    benchmark::RegisterBenchmark(("CapturePress/" + name).c_str(), capturePress, layout, width, height,
                                                 fresh)
                        ->Unit(benchmark::kMillisecond);
            }
    return true;
}();

} // namespace
