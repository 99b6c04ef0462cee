#include "identity_checks/utils/yuv_rows.h"

#include "identity_checks/utils/lanes.h"
#include "identity_checks/utils/yuv_rows_avx2.h"

#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The portable kernel, for processors without AVX2 (and NEON on arm64). Every shuffle is written as an interleave
// within each 128-bit half, the one kind every instruction set does in one instruction.
namespace yuv_rows {
namespace {

using lanes::Lanes;
using lanes::load;
using lanes::store;
using Bytes16 = Lanes<std::uint8_t, 16>;
using Bytes = Lanes<std::uint8_t, 32>;
using Shorts = Lanes<std::int16_t, 16>;
using Words = Lanes<std::uint16_t, 16>;
using Ints = Lanes<std::int32_t, 8>;
using Dwords = Lanes<std::uint32_t, 8>;

// Pixels sit in lane order: groups of four pixels 0, 2, 4, 6 | 1, 3, 5, 7 of the block, so that interleaving
// red with green and blue with alpha, then the two pairs, inside each 128-bit half stores the pixels in memory
// order. Samples, two pixels each, follow: 0, 1, 4, 5, 8, 9, 12, 13 | 2, 3, 6, 7, 10, 11, 14, 15.
[[gnu::always_inline]] inline void loadSamples(Shorts &to, const std::uint8_t *samples)
{
    Bytes16 c;
    load(c, samples);
    const Bytes16 zero = {};
    to = __builtin_bit_cast(Shorts,
                            __builtin_shufflevector(c, zero, 0, 16, 1, 16, 4, 16, 5, 16, 8, 16, 9, 16, 12, 16, 13, 16,
                                                    2, 16, 3, 16, 6, 16, 7, 16, 10, 16, 11, 16, 14, 16, 15, 16));
}

[[gnu::always_inline]] inline void loadLuma(Bytes &to, const std::uint8_t *luma)
{
    Dwords quads;
    load(quads, luma);
    to = __builtin_bit_cast(Bytes, __builtin_shufflevector(quads, quads, 0, 2, 4, 6, 1, 3, 5, 7));
}

// Lanes 4 * Half to 4 * Half + 3 of each 128-bit half, widened to 32 bits.
template <int Half> [[gnu::always_inline]] inline void widen(Ints &to, const Shorts &c)
{
    constexpr int h = 4 * Half;
    const Shorts zero = {};
    to = __builtin_bit_cast(Ints, __builtin_shufflevector(c, zero, h, 16, h + 1, 16, h + 2, 16, h + 3, 16, h + 8, 16,
                                                          h + 9, 16, h + 10, 16, h + 11, 16));
}

// Green needs 17 fractional bits, so it is summed in 32 bits; the results are back in 16 bits by taking the low
// word of each lane, which undoes the widening.
[[gnu::always_inline]] inline void green(Shorts &to, const Shorts &u, const Shorts &v)
{
    Ints u0, u1, v0, v1;
    widen<0>(u0, u);
    widen<1>(u1, u);
    widen<0>(v0, v);
    widen<1>(v1, v);
    constexpr int base = (44 + 91) * 131072 + 65536;
    const Shorts g0 = __builtin_bit_cast(Shorts, (base - u0 * 46549 - v0 * 93604) >> 17);
    const Shorts g1 = __builtin_bit_cast(Shorts, (base - u1 * 46549 - v1 * 93604) >> 17);
    to = __builtin_shufflevector(g0, g1, 0, 2, 4, 6, 16, 18, 20, 22, 8, 10, 12, 14, 24, 26, 28, 30);
}

// One channel's terms for the block's pixels, bytes in lane order. With plus and minus the offset's positive and
// negative parts (one of them 0), clamp(y + offset) = min(max(y, minus), 255 - plus) + offset, the last sum taken
// modulo 256: max(y, minus) - minus is y - minus saturated and min(y, 255 - plus) + plus is y + plus saturated.
// A sample's 16-bit lane holds its two pixels' bytes once its value is multiplied by 257.
struct Terms {
    Bytes minus;
    Bytes room;
    Bytes offset;
};

[[gnu::always_inline]] inline void termsOf(Terms &to, const Shorts &offset)
{
    const Shorts zero = {};
    const Shorts plus = offset > zero ? offset : zero;
    const Bytes plusBytes = __builtin_bit_cast(Bytes, plus * 257);
    to.minus = __builtin_bit_cast(Bytes, (plus - offset) * 257);
    to.room = ~plusBytes;
    to.offset = plusBytes - to.minus;
}

[[gnu::always_inline]] inline void channel(Bytes &to, const Bytes &y, const Terms &terms)
{
    const Bytes raised = y > terms.minus ? y : terms.minus;
    to = (raised < terms.room ? raised : terms.room) + terms.offset;
}

// A streamed store goes to memory without first reading the line into the caches, which pays off only when the
// image would not stay in them anyway; x86-64 has it for 16-byte aligned stores, elsewhere it is a plain store.
template <bool Streamed> [[gnu::always_inline]] inline void storePixels(std::uint32_t *to, const Words &from)
{
#if defined(__SSE2__)
    if constexpr (Streamed) {
        for (std::size_t offset = 0; offset < sizeof from; offset += sizeof(__m128i)) {
            __m128i part;
            std::memcpy(&part, reinterpret_cast<const char *>(&from) + offset, sizeof part);
            _mm_stream_si128(reinterpret_cast<__m128i *>(reinterpret_cast<char *>(to) + offset), part);
        }
        return;
    }
#endif
    store(to, from);
}

template <bool Streamed>
[[gnu::always_inline]] inline void pixels(const std::uint8_t *luma, const Terms *terms, std::uint32_t *out)
{
    Bytes y, red, green, blue;
    loadLuma(y, luma);
    channel(red, y, terms[0]);
    channel(green, y, terms[1]);
    channel(blue, y, terms[2]);
    const Bytes alpha = Bytes{} + 255;
    const Words redGreen[2] = {
        __builtin_bit_cast(Words, __builtin_shufflevector(red, green, 0, 32, 1, 33, 2, 34, 3, 35, 4, 36, 5, 37, 6, 38,
                                                          7, 39, 16, 48, 17, 49, 18, 50, 19, 51, 20, 52, 21, 53, 22,
                                                          54, 23, 55)),
        __builtin_bit_cast(Words, __builtin_shufflevector(red, green, 8, 40, 9, 41, 10, 42, 11, 43, 12, 44, 13, 45, 14,
                                                          46, 15, 47, 24, 56, 25, 57, 26, 58, 27, 59, 28, 60, 29, 61,
                                                          30, 62, 31, 63))};
    const Words blueAlpha[2] = {
        __builtin_bit_cast(Words, __builtin_shufflevector(blue, alpha, 0, 32, 1, 33, 2, 34, 3, 35, 4, 36, 5, 37, 6, 38,
                                                          7, 39, 16, 48, 17, 49, 18, 50, 19, 51, 20, 52, 21, 53, 22,
                                                          54, 23, 55)),
        __builtin_bit_cast(Words, __builtin_shufflevector(blue, alpha, 8, 40, 9, 41, 10, 42, 11, 43, 12, 44, 13, 45,
                                                          14, 46, 15, 47, 24, 56, 25, 57, 26, 58, 27, 59, 28, 60, 29,
                                                          61, 30, 62, 31, 63))};
    for (int half = 0; half < 2; ++half) {
        storePixels<Streamed>(out + 16 * half, __builtin_shufflevector(redGreen[half], blueAlpha[half], 0, 16, 1, 17,
                                                                       2, 18, 3, 19, 8, 24, 9, 25, 10, 26, 11, 27));
        storePixels<Streamed>(out + 16 * half + 8, __builtin_shufflevector(redGreen[half], blueAlpha[half], 4, 20, 5,
                                                                           21, 6, 22, 7, 23, 12, 28, 13, 29, 14, 30,
                                                                           15, 31));
    }
}

// Red and blue in 16 bits: v * 1436 / 1024 = v + v * 103 / 256 and u * 1814 / 1024 = 2u - u * 117 / 512, so every
// product fits and the floors are those of the formula.
template <int Rows, bool Streamed>
[[gnu::always_inline]] inline void blocksOf(const std::uint8_t *__restrict us, const std::uint8_t *__restrict vs,
                                            int blocks, const RowPair &rows)
{
    for (int b = 0; b < blocks; ++b) {
        Shorts u, v, g;
        loadSamples(u, us + b * blockSamples);
        loadSamples(v, vs + b * blockSamples);
        green(g, u, v);
        Terms terms[3];
        termsOf(terms[0], v + ((v * 103 + 128) >> 8) - 179);
        termsOf(terms[1], g);
        termsOf(terms[2], u + u - 227 + ((256 - u * 117) >> 9));
        for (int r = 0; r < Rows; ++r)
            pixels<Streamed>(rows.luma[r] + b * blockPixels, terms, rows.out[r] + b * blockPixels);
    }
}

void portableBlocks(const std::uint8_t *u, const std::uint8_t *v, int blocks, const RowPair &rows, Stores stores)
{
    const bool streamed = stores == Stores::Streamed;
    if (rows.count == 2)
        streamed ? blocksOf<2, true>(u, v, blocks, rows) : blocksOf<2, false>(u, v, blocks, rows);
    else
        streamed ? blocksOf<1, true>(u, v, blocks, rows) : blocksOf<1, false>(u, v, blocks, rows);
}

} // namespace

std::span<const Kernel> kernels()
{
    static const std::vector<Kernel> available = [] {
        std::vector<Kernel> list;
#if defined(__x86_64__) && defined(__GNUC__)
        if (__builtin_cpu_supports("avx2"))
            list.push_back({"avx2", detail::avx2Blocks});
#endif
        list.push_back({"portable", portableBlocks});
        return list;
    }();
    return available;
}

void convertBlocks(const std::uint8_t *u, const std::uint8_t *v, int blocks, RowPair rows, Stores stores)
{
    static const BlocksKernel fastest = kernels().front().convert;
    fastest(u, v, blocks, rows, stores);
}

void finishStreamedStores()
{
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

} // namespace yuv_rows
