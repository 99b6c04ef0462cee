#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace ekyc {

// Timing of the parts of one benchmark iteration, and the per-iteration counters they report.
namespace bench_timing {

// The wall-clock seconds `work` takes.
template <typename Work> double secondsOf(Work &&work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// `seconds` summed over a run, as milliseconds per iteration.
inline benchmark::Counter msPerIteration(const benchmark::State &state, double seconds)
{
    return benchmark::Counter(1e3 * seconds / double(state.iterations()));
}

// The face path's parts summed over a run: the one pass that samples the models' inputs from a frame,
// the detector inputs' normalisation, the model and the decoding of its output.
struct FacePathTimes {
    double pass = 0;
    double normalise = 0;
    double decode = 0;
    double model = 0;

    // The module's own share, the model left out.
    double own() const { return pass + normalise + decode; }
    // Each part, and the module's share, per iteration.
    void report(benchmark::State &state) const
    {
        state.counters["pass_ms"] = msPerIteration(state, pass);
        state.counters["normalise_ms"] = msPerIteration(state, normalise);
        state.counters["decode_ms"] = msPerIteration(state, decode);
        state.counters["own_ms"] = msPerIteration(state, own());
        state.counters["model_ms"] = msPerIteration(state, model);
    }
};

} // namespace bench_timing

} // namespace ekyc
