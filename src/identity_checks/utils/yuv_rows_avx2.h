#pragma once

// The AVX2 kernel of yuv_rows, in a file of its own built with -mavx2 (x86-64 only) and called only where the
// processor has AVX2. The file uses no inline function of another header (yuv_row_types.h lends it types and constants
// only), so none it instantiates with AVX2 instructions can be the copy the linker keeps for other callers.

#include "identity_checks/utils/yuv_row_types.h"

namespace ekyc {

namespace yuv_rows::detail {

#if defined(__x86_64__) && defined(__GNUC__)
void avx2Blocks(ChromaRow chroma, int blocks, const RowPair &rows, Stores stores);
void avx2Picks(const PickRow &picks);
void avx2WindowedPicks(const WindowedPickRow &picks);
#endif

} // namespace yuv_rows::detail

} // namespace ekyc
