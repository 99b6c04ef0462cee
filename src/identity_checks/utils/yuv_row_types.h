#pragma once

#include <cstdint>

namespace ekyc {

// The colour formula of a YUV 4:2:0 pixel is its luma plus an offset per channel that depends on the chroma
// sample alone (see ImageUtils::yuv2rgb), and two rows share each chroma row. The conversion works on blocks
// of 16 samples and the 32 pixels of each of the two rows that share them: the offsets of a block once, then
// both rows with byte-wise saturating arithmetic, which is exactly the formula's clamp to 0-255:
// clamp(y + offset) = (y + plus, saturated) - minus, saturated, where plus and minus are the offset's positive
// and negative parts and one of them is zero.
namespace yuv_rows {

// Every term of the formula is a multiple of 1/1024 or 1/131072, so the sums are exact in fixed point, and
// adding a half before an arithmetic shift (a floor) rounds halves away from zero for every sum that survives the
// clamp (a negative sum clamps to 0 either way). As luma is a whole number, floor(y + t) = y + floor(t).
struct ChromaOffsets {
    int red;
    int green;
    int blue;
};

constexpr ChromaOffsets chromaOffsets(int u, int v)
{
    return {(v * 1436 - 179 * 1024 + 512) >> 10, ((44 + 91) * 131072 + 65536 - u * 46549 - v * 93604) >> 17,
            (u * 1814 - 227 * 1024 + 512) >> 10};
}

constexpr int blockPixels = 32;
constexpr int blockSamples = blockPixels / 2;

// A chroma row's samples, read where they are: planar (step 1), or a byte apart from the other plane's as Android
// interleaves them (step 2: U then V, V then U, or two planes each of pixel stride 2). No block reads a byte past its
// last sample, so a block may end where the plane ends.
struct ChromaRow {
    const std::uint8_t *u;
    const std::uint8_t *v;
    int step; // 1 or 2
};

// One or two rows (rows[1] unused when count is 1) of `blocks` whole blocks, written as pixel words (red in bits
// 0-7, then green, blue, alpha 255).
struct RowPair {
    const std::uint8_t *luma[2];
    std::uint32_t *out[2];
    int count;
};
// Pixels of a row each with a chroma sample of its own, as a nearest-neighbour sample picks them: the luma, U and V
// values of pick j at index j. Kernels take whole groups of picksGroup, so every array has room for count rounded up
// to a whole group (the values past count are anything, and so are the pixels made of them).
struct PickRow {
    const std::uint8_t *luma;
    const std::uint8_t *u;
    const std::uint8_t *v;
    std::uint32_t *out;
    int count;
};
constexpr int picksGroup = 16;

// A 16-byte window of a row and the byte shuffle that takes a group's picks out of it: pick k of the group is byte
// lanes[k] of the window, or none of this window's when lanes[k] is 0x80.
struct PickWindow {
    std::uint8_t lanes[picksGroup];
    std::int32_t start;
};
// Picks read out of windows of their rows, a byte shuffle a window instead of a load a pick: the windows of group g
// are windows[ends[g - 1]] to windows[ends[g] - 1] (from windows[0] for group 0), for the luma row and for both chroma
// rows, whose picks lie at the same offsets.
struct WindowedPickRow {
    const std::uint8_t *luma;
    const std::uint8_t *u;
    const std::uint8_t *v;
    const PickWindow *lumaWindows;
    const int *lumaEnds;
    const PickWindow *chromaWindows;
    const int *chromaEnds;
    std::uint32_t *out;
    int count;
};

// Streamed stores bypass the caches (x86-64; elsewhere plain stores) and need 16-byte aligned rows; they are
// weakly ordered, so finishStreamedStores() must come before the pixels are handed on.
enum class Stores { Cached, Streamed };

} // namespace yuv_rows

} // namespace ekyc
