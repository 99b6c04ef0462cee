// The face checks' per-frame path against the real face detector (MediaPipe's, made to the detector contract):
// how the module's own work on a frame compares with the two detector runs it feeds. The goal is own work of at
// most a quarter of the model's time, so that the model, not the plumbing, sets the pace.

#include "identity_checks/ai_service/detector.h"
#include "identity_checks/ai_service/image_classifier.h"
#include "identity_checks/ai_service/models/model_assets.h"
#include "identity_checks/utils/image_utils.h"
#include "identity_checks/utils/upright_bands.h"

#include "bench_timing.h"
#include "camera_layouts.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

using namespace ekyc;

namespace {

using bench_timing::FacePathTimes;
using bench_timing::secondsOf;

// One NV21 frame through the detection worker's steps: the one pass over the rows the models' samples pick that
// makes both detector inputs and the liveness model's, then for the whole picture and the crop the normalisation into
// the model's input, the model run (on XNNPACK, as the module runs it) and the decoding. own_vs_model is the module's
// part over the model's.
void realDetectorPath(benchmark::State &state)
{
    constexpr int width = 1280;
    constexpr int height = 720;
    const std::shared_ptr<Interpreter> interpreter = Interpreter::fromFile(
        model_assets::path(model_assets::defaultModelDirectory(), model_assets::faceDetection), Detector::contract);
    const QSize livenessInput = ImageClassifier::inputSize(
        *Interpreter::fromFile(model_assets::path(model_assets::defaultModelDirectory(), model_assets::faceLiveness),
                               ImageClassifier::contract));
    ImagePool livenessInputs;
    const auto &frame = bench_frames::ring(bench_frames::Layout::NV21, width, height, false).front();
    const SdkConfig config{QSizeF(390, 844),
                           {0, 173, 390, 844 - 346},
                           ValidationStep::CARDFRONT,
                           {QStringLiteral("front"), LensDirection::Front, 270},
                           Platform::Android};
    const int turn = ImageUtils::uprightTurn(config);
    const QSize upright = quarterTurn(QSize(width, height), turn).size;
    const QRect cut = guideFrameRect(upright, config.screenSize, config.maskView);
    FacePathTimes times;
    for (auto _ : state) {
        Detector detector(interpreter); // a fresh one per frame, like the worker
        const QSize input = detector.inputSize(*interpreter);
        const std::size_t inputPixels = std::size_t(input.width()) * std::size_t(input.height());
        const auto resized = std::make_unique_for_overwrite<std::uint32_t[]>(2 * inputPixels);
        const std::span<std::uint32_t> whole(resized.get(), inputPixels),
            inCrop(resized.get() + inputPixels, inputPixels);
        times.pass += secondsOf([&] {
            QImage &liveness = livenessInputs.take(livenessInput);
            const UprightSample samples[] = {
                {QRect(QPoint(0, 0), upright), input, whole},
                {cut, input, inCrop},
                {cut,
                 livenessInput,
                 {reinterpret_cast<std::uint32_t *>(liveness.bits()),
                  std::size_t(livenessInput.width()) * std::size_t(livenessInput.height())}}};
            FrameRows rows(frame.frame());
            sampleUpright(rows, turn, samples);
            benchmark::DoNotOptimize(liveness.constBits());
        });
        for (const auto &[pixels, imageSize] : {std::pair(whole, upright), std::pair(inCrop, cut.size())}) {
            times.normalise +=
                secondsOf([&] { normalisePixels(pixels, Detector::normalisation, interpreter->input().data()); });
            times.model += secondsOf([&] { interpreter->invoke(); });
            times.decode += secondsOf([&] {
                benchmark::DoNotOptimize(detector.decode(interpreter->output(1), interpreter->output(0), imageSize));
            });
        }
    }
    times.report(state);
    state.counters["own_vs_model"] = times.own() / times.model;
}

} // namespace

BENCHMARK(realDetectorPath)->Name("FacePath/RealDetector/1280x720")->Unit(benchmark::kMillisecond);
