#pragma once

#include "identity_checks/utils/yuv_row_types.h"

#include <span>

namespace ekyc {

namespace yuv_rows {

// With the fastest kernel this processor runs.
void convertBlocks(ChromaRow chroma, int blocks, RowPair rows, Stores stores = Stores::Cached);
void finishStreamedStores();
// Picks converted one by one, each with its own chroma sample.
void convertPicks(const PickRow &picks);
using WindowedPicksKernel = void (*)(const WindowedPickRow &picks);
// The fastest kernel's for picks in windows; null where it has no byte shuffle to take them out (the portable one).
WindowedPicksKernel windowedPicks();

// The same conversion written for an instruction set: AVX2 (its saturating byte arithmetic saves about a tenth of
// the instructions) on x86-64 processors that have it, and the compiler's portable vector types everywhere.
using BlocksKernel = void (*)(ChromaRow chroma, int blocks, const RowPair &rows, Stores stores);
using PicksKernel = void (*)(const PickRow &picks);
struct Kernel {
    const char *name;
    BlocksKernel convert;
    PicksKernel picks;
    WindowedPicksKernel windowedPicks;
};
// Those this processor runs, fastest first; the last one runs everywhere.
std::span<const Kernel> kernels();

} // namespace yuv_rows

} // namespace ekyc
