#include "identity_checks/utils/yuv_rows.h"

#include "identity_checks/utils/lanes.h"
#include "identity_checks/utils/yuv_rows_avx2.h"

#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>

#endif

namespace ekyc {

// The portable kernel, for processors without AVX2 (SSE2 on x86-64, NEON on arm64), in the compiler's portable
// vector types. Its shuffles are interleaves, which each instruction set does in one instruction, but for one pick
// of even words.
namespace yuv_rows {
namespace {

using lanes::Lanes;
using lanes::load;
using lanes::store;
using Bytes = Lanes<std::uint8_t, 16>;
using Shorts = Lanes<std::int16_t, 8>;
using Words = Lanes<std::uint16_t, 8>;
using Ints = Lanes<std::int32_t, 4>;

// A block in two halves of 8 samples and the 16 pixels of each row that share them, in 128-bit vectors, which
// the baseline of every instruction set has.
constexpr int halfPixels = blockPixels / 2;

// Samples 8 * Half to 8 * Half + 7 of a block's 16, widened to 16 bits. Interleaving with zeros is written as an
// interleave of the two vectors, the pattern compilers map to one instruction.
template <int Half> [[gnu::always_inline]] inline void widenSamples(Shorts &to, const Bytes &samples)
{
    constexpr int h = 8 * Half;
    const Bytes zero = {};
    to = __builtin_bit_cast(Shorts, __builtin_shufflevector(samples, zero, h, 16 + h, h + 1, 17 + h, h + 2, 18 + h,
                                                            h + 3, 19 + h, h + 4, 20 + h, h + 5, 21 + h, h + 6, 22 + h,
                                                            h + 7, 23 + h));
}

// Lanes 4 * Half to 4 * Half + 3, widened to 32 bits.
template <int Half> [[gnu::always_inline]] inline void widen(Ints &to, const Shorts &c)
{
    constexpr int h = 4 * Half;
    const Shorts zero = {};
    to = __builtin_bit_cast(Ints,
                            __builtin_shufflevector(c, zero, h, 8 + h, h + 1, 9 + h, h + 2, 10 + h, h + 3, 11 + h));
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
    to = __builtin_shufflevector(g0, g1, 0, 2, 4, 6, 8, 10, 12, 14);
}

// One channel's terms for the 16 pixels, bytes in pixel order. With plus and minus the offset's positive and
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
    // The parts reach 227 (blue's minus), and 227 * 257 fits a 16-bit lane only unsigned: signed, it would overflow.
    const Bytes plusBytes = __builtin_bit_cast(Bytes, __builtin_bit_cast(Words, plus) * 257);
    to.minus = __builtin_bit_cast(Bytes, __builtin_bit_cast(Words, plus - offset) * 257);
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
        __m128i pixels;
        std::memcpy(&pixels, &from, sizeof pixels);
        _mm_stream_si128(reinterpret_cast<__m128i *>(to), pixels);
        return;
    }
#endif
    store(to, from);
}

template <bool Streamed>
[[gnu::always_inline]] inline void pixels(const std::uint8_t *luma, const Terms *terms, std::uint32_t *out)
{
    Bytes y, red, green, blue;
    load(y, luma);
    channel(red, y, terms[0]);
    channel(green, y, terms[1]);
    channel(blue, y, terms[2]);
    const Bytes alpha = Bytes{} + 255;
    const Words redGreen[2] = {__builtin_bit_cast(Words, __builtin_shufflevector(red, green, 0, 16, 1, 17, 2, 18, 3, 19,
                                                                                 4, 20, 5, 21, 6, 22, 7, 23)),
                               __builtin_bit_cast(Words, __builtin_shufflevector(red, green, 8, 24, 9, 25, 10, 26, 11,
                                                                                 27, 12, 28, 13, 29, 14, 30, 15, 31))};
    const Words blueAlpha[2] = {__builtin_bit_cast(Words, __builtin_shufflevector(blue, alpha, 0, 16, 1, 17, 2, 18, 3,
                                                                                  19, 4, 20, 5, 21, 6, 22, 7, 23)),
                                __builtin_bit_cast(Words, __builtin_shufflevector(blue, alpha, 8, 24, 9, 25, 10, 26, 11,
                                                                                  27, 12, 28, 13, 29, 14, 30, 15, 31))};
    for (int half = 0; half < 2; ++half) {
        storePixels<Streamed>(out + 8 * half,
                              __builtin_shufflevector(redGreen[half], blueAlpha[half], 0, 8, 1, 9, 2, 10, 3, 11));
        storePixels<Streamed>(out + 8 * half + 4,
                              __builtin_shufflevector(redGreen[half], blueAlpha[half], 4, 12, 5, 13, 6, 14, 7, 15));
    }
}

// Red and blue in 16 bits: v * 1436 / 1024 = v + v * 103 / 256 and u * 1814 / 1024 = 2u - u * 117 / 512, so every
// product fits and the floors are those of the formula.
template <int Half> [[gnu::always_inline]] inline void halfTerms(const Bytes &us, const Bytes &vs, Terms *terms)
{
    Shorts u, v, g;
    widenSamples<Half>(u, us);
    widenSamples<Half>(v, vs);
    green(g, u, v);
    termsOf(terms[0], v + ((v * 103 + 128) >> 8) - 179);
    termsOf(terms[1], g);
    termsOf(terms[2], u + u - 227 + ((256 - u * 117) >> 9));
}

// The 16 samples of a block from `at`: in place when planar; interleaved, every other byte of the 31 from `at`, taken
// as two overlapping 16-byte loads so that nothing past the last sample is read.
template <int Step> [[gnu::always_inline]] inline void loadSamples(Bytes &to, const std::uint8_t *at)
{
    if constexpr (Step == 1) {
        load(to, at);
    } else {
        Bytes low, high;
        load(low, at);
        load(high, at + 15);
        to = __builtin_shufflevector(low, high, 0, 2, 4, 6, 8, 10, 12, 14, 17, 19, 21, 23, 25, 27, 29, 31);
    }
}

template <int Rows, bool Streamed, int Step>
[[gnu::always_inline]] inline void blocksOf(const std::uint8_t *__restrict us, const std::uint8_t *__restrict vs,
                                            int blocks, const RowPair &rows)
{
    for (int b = 0; b < blocks; ++b) {
        Bytes u, v;
        loadSamples<Step>(u, us + b * blockSamples * Step);
        loadSamples<Step>(v, vs + b * blockSamples * Step);
        Terms terms[2][3];
        halfTerms<0>(u, v, terms[0]);
        halfTerms<1>(u, v, terms[1]);
        for (int r = 0; r < Rows; ++r)
            for (int half = 0; half < 2; ++half)
                pixels<Streamed>(rows.luma[r] + b * blockPixels + half * halfPixels, terms[half],
                                 rows.out[r] + b * blockPixels + half * halfPixels);
    }
}

template <int Step> void portableSteps(ChromaRow chroma, int blocks, const RowPair &rows, Stores stores)
{
    const bool streamed = stores == Stores::Streamed;
    if (rows.count == 2)
        streamed ? blocksOf<2, true, Step>(chroma.u, chroma.v, blocks, rows)
                 : blocksOf<2, false, Step>(chroma.u, chroma.v, blocks, rows);
    else
        streamed ? blocksOf<1, true, Step>(chroma.u, chroma.v, blocks, rows)
                 : blocksOf<1, false, Step>(chroma.u, chroma.v, blocks, rows);
}

void portableBlocks(ChromaRow chroma, int blocks, const RowPair &rows, Stores stores)
{
    chroma.step == 2 ? portableSteps<2>(chroma, blocks, rows, stores) : portableSteps<1>(chroma, blocks, rows, stores);
}

// Picks: each pixel's channels summed in 16-bit lanes, eight at a time, and clamped, as each has a chroma sample of
// its own and there are no offsets to share.
[[gnu::always_inline]] inline void widenEight(Shorts &to, const std::uint8_t *from)
{
    Lanes<std::uint8_t, 8> bytes;
    load(bytes, from);
    to = __builtin_convertvector(bytes, Shorts);
}

[[gnu::always_inline]] inline Words clamped(const Shorts &sum)
{
    const Shorts zero = {};
    const Shorts top = zero + 255;
    const Shorts low = sum > zero ? sum : zero;
    return __builtin_bit_cast(Words, low < top ? low : top);
}

void portablePicks(const PickRow &picks)
{
    for (int i = 0; i < picks.count; i += picksGroup / 2) {
        Shorts y, u, v, g;
        widenEight(y, picks.luma + i);
        widenEight(u, picks.u + i);
        widenEight(v, picks.v + i);
        green(g, u, v);
        const Words red = clamped(y + v + ((v * 103 + 128) >> 8) - 179);
        const Words blue = clamped(y + u + u - 227 + ((256 - u * 117) >> 9));
        const Words redGreen = red | clamped(y + g) << 8;
        const Words blueAlpha = blue | 0xFF00;
        store(picks.out + i, __builtin_shufflevector(redGreen, blueAlpha, 0, 8, 1, 9, 2, 10, 3, 11));
        store(picks.out + i + 4, __builtin_shufflevector(redGreen, blueAlpha, 4, 12, 5, 13, 6, 14, 7, 15));
    }
}

} // namespace

std::span<const Kernel> kernels()
{
    static const std::vector<Kernel> available = [] {
        std::vector<Kernel> list;
#if defined(__x86_64__) && defined(__GNUC__)
        if (__builtin_cpu_supports("avx2"))
            list.push_back({"avx2", detail::avx2Blocks, detail::avx2Picks, detail::avx2WindowedPicks});
#endif
        list.push_back({"portable", portableBlocks, portablePicks, nullptr});
        return list;
    }();
    return available;
}

void convertBlocks(ChromaRow chroma, int blocks, RowPair rows, Stores stores)
{
    static const BlocksKernel fastest = kernels().front().convert;
    fastest(chroma, blocks, rows, stores);
}

void convertPicks(const PickRow &picks)
{
    static const PicksKernel fastest = kernels().front().picks;
    fastest(picks);
}

WindowedPicksKernel windowedPicks()
{
    return kernels().front().windowedPicks;
}

void finishStreamedStores()
{
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

} // namespace yuv_rows

} // namespace ekyc
