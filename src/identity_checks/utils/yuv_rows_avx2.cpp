#include "identity_checks/utils/yuv_rows_avx2.h"

#include <immintrin.h>

namespace ekyc {

// The portable kernel's steps (see yuv_rows.cpp: the same lane order, the same exact offsets), with the
// instructions the portable types cannot name: saturating byte additions and subtractions, so a channel takes
// two operations from its terms instead of three and needs no room term, and one multiply-add for green,
// 46549u + 93604v = 4 (11637u + 23401v) + u.
namespace yuv_rows::detail {
namespace {

// 16 samples widened to 16 bits in the order 0, 1, 4, 5, 8, 9, 12, 13 | 2, 3, 6, 7, 10, 11, 14, 15. Interleaved
// samples are every other byte of the 31 from `at`, read as two overlapping 16-byte loads (nothing past the last
// sample) whose picks, zero elsewhere, are merged.
template <int Step> inline __m256i loadSamples(const std::uint8_t *at)
{
    const auto load = [](const std::uint8_t *from) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(from)); };
    if constexpr (Step == 1) {
        const __m128i order = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
        return _mm256_cvtepu8_epi16(_mm_shuffle_epi8(load(at), order));
    } else {
        const __m128i low =
            _mm_shuffle_epi8(load(at), _mm_setr_epi8(0, 2, 8, 10, -1, -1, -1, -1, 4, 6, 12, 14, -1, -1, -1, -1));
        const __m128i high =
            _mm_shuffle_epi8(load(at + 15), _mm_setr_epi8(-1, -1, -1, -1, 1, 3, 9, 11, -1, -1, -1, -1, 5, 7, 13, 15));
        return _mm256_cvtepu8_epi16(_mm_or_si128(low, high));
    }
}

// What a channel adds and then takes away, saturating, each sample's value in both bytes of its lane.
struct Terms {
    __m256i plus;
    __m256i minus;
};

inline Terms termsOf(__m256i offset)
{
    const __m256i plus = _mm256_max_epi16(offset, _mm256_setzero_si256());
    const __m256i twice = _mm256_set1_epi16(257);
    return {_mm256_mullo_epi16(plus, twice), _mm256_mullo_epi16(_mm256_sub_epi16(plus, offset), twice)};
}

template <int Step> inline void blockTerms(const std::uint8_t *us, const std::uint8_t *vs, Terms *terms)
{
    const __m256i u = loadSamples<Step>(us);
    const __m256i v = loadSamples<Step>(vs);
    const __m256i red = _mm256_sub_epi16(
        _mm256_add_epi16(
            v, _mm256_srli_epi16(
                   _mm256_add_epi16(_mm256_mullo_epi16(v, _mm256_set1_epi16(103)), _mm256_set1_epi16(128)), 8)),
        _mm256_set1_epi16(179));
    const __m256i blue = _mm256_add_epi16(
        _mm256_sub_epi16(_mm256_add_epi16(u, u), _mm256_set1_epi16(227)),
        _mm256_srai_epi16(_mm256_sub_epi16(_mm256_set1_epi16(256), _mm256_mullo_epi16(u, _mm256_set1_epi16(117))), 9));
    // Green in 32-bit lanes, one half of each 128-bit lane at a time; packing the halves back restores the order.
    const __m256i weights = _mm256_set1_epi32(23401 << 16 | 11637);
    const __m256i base = _mm256_set1_epi32((44 + 91) * 131072 + 65536);
    const __m256i zero = _mm256_setzero_si256();
    const auto green = [&](__m256i uv, __m256i wideU) {
        const __m256i sum = _mm256_add_epi32(_mm256_slli_epi32(_mm256_madd_epi16(uv, weights), 2), wideU);
        return _mm256_srai_epi32(_mm256_sub_epi32(base, sum), 17);
    };
    terms[0] = termsOf(red);
    terms[1] = termsOf(_mm256_packs_epi32(green(_mm256_unpacklo_epi16(u, v), _mm256_unpacklo_epi16(u, zero)),
                                          green(_mm256_unpackhi_epi16(u, v), _mm256_unpackhi_epi16(u, zero))));
    terms[2] = termsOf(blue);
}

// Streamed stores of a whole register need it 32-byte aligned; 16-byte aligned rows take two halves.
enum class Store { Cached, Streamed16, Streamed32 };

template <Store How> inline void storePixels(std::uint32_t *to, __m256i pixels)
{
    if constexpr (How == Store::Streamed32) {
        _mm256_stream_si256(reinterpret_cast<__m256i *>(to), pixels);
    } else if constexpr (How == Store::Streamed16) {
        _mm_stream_si128(reinterpret_cast<__m128i *>(to), _mm256_castsi256_si128(pixels));
        _mm_stream_si128(reinterpret_cast<__m128i *>(to + 4), _mm256_extracti128_si256(pixels, 1));
    } else {
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(to), pixels);
    }
}

template <Store How> inline void pixels(const std::uint8_t *luma, const Terms *terms, std::uint32_t *out)
{
    const __m256i y = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(luma)),
                                                  _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
    const auto channel = [&](const Terms &t) { return _mm256_subs_epu8(_mm256_adds_epu8(y, t.plus), t.minus); };
    const __m256i red = channel(terms[0]), green = channel(terms[1]), blue = channel(terms[2]);
    const __m256i alpha = _mm256_set1_epi8(-1);
    const __m256i redGreen[2] = {_mm256_unpacklo_epi8(red, green), _mm256_unpackhi_epi8(red, green)};
    const __m256i blueAlpha[2] = {_mm256_unpacklo_epi8(blue, alpha), _mm256_unpackhi_epi8(blue, alpha)};
    for (int half = 0; half < 2; ++half) {
        storePixels<How>(out + 16 * half, _mm256_unpacklo_epi16(redGreen[half], blueAlpha[half]));
        storePixels<How>(out + 16 * half + 8, _mm256_unpackhi_epi16(redGreen[half], blueAlpha[half]));
    }
}

template <Store How, int Step> void blocksOf(ChromaRow chroma, int blocks, const RowPair &rows)
{
    for (int b = 0; b < blocks; ++b) {
        Terms terms[3];
        blockTerms<Step>(chroma.u + b * blockSamples * Step, chroma.v + b * blockSamples * Step, terms);
        for (int r = 0; r < rows.count; ++r)
            pixels<How>(rows.luma[r] + b * blockPixels, terms, rows.out[r] + b * blockPixels);
    }
}

template <Store How> void blocksOf(ChromaRow chroma, int blocks, const RowPair &rows)
{
    chroma.step == 2 ? blocksOf<How, 2>(chroma, blocks, rows) : blocksOf<How, 1>(chroma, blocks, rows);
}

// Sixteen picks in 16-bit lanes in their own order: each channel is luma plus its offset, clamped by the saturating
// pack to bytes, and the bytes are interleaved into pixel words within each 128-bit half.
inline void picksOf(__m256i y, __m256i u, __m256i v, std::uint32_t *out)
{
    const __m256i weights = _mm256_set1_epi32(23401 << 16 | 11637);
    const __m256i base = _mm256_set1_epi32((44 + 91) * 131072 + 65536);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i red = _mm256_add_epi16(
        _mm256_add_epi16(y, v),
        _mm256_sub_epi16(
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(v, _mm256_set1_epi16(103)), _mm256_set1_epi16(128)),
                              8),
            _mm256_set1_epi16(179)));
    const __m256i blue = _mm256_add_epi16(
        _mm256_add_epi16(y, _mm256_sub_epi16(_mm256_add_epi16(u, u), _mm256_set1_epi16(227))),
        _mm256_srai_epi16(_mm256_sub_epi16(_mm256_set1_epi16(256), _mm256_mullo_epi16(u, _mm256_set1_epi16(117))), 9));
    const auto green = [&](__m256i uv, __m256i wideU) {
        const __m256i sum = _mm256_add_epi32(_mm256_slli_epi32(_mm256_madd_epi16(uv, weights), 2), wideU);
        return _mm256_srai_epi32(_mm256_sub_epi32(base, sum), 17);
    };
    const __m256i greenSum =
        _mm256_add_epi16(y, _mm256_packs_epi32(green(_mm256_unpacklo_epi16(u, v), _mm256_unpacklo_epi16(u, zero)),
                                               green(_mm256_unpackhi_epi16(u, v), _mm256_unpackhi_epi16(u, zero))));
    const __m256i redGreen = _mm256_packus_epi16(red, greenSum);                 // r0-7 g0-7 | r8-15 g8-15
    const __m256i blueAlpha = _mm256_packus_epi16(blue, _mm256_set1_epi16(255)); // b0-7 a | b8-15 a
    const __m256i redBlue = _mm256_unpacklo_epi8(redGreen, blueAlpha);           // r0 b0 r1 b1 ...
    const __m256i greenAlpha = _mm256_unpackhi_epi8(redGreen, blueAlpha);        // g0 a g1 a ...
    const __m256i low = _mm256_unpacklo_epi8(redBlue, greenAlpha);               // pixels 0-3 | 8-11
    const __m256i high = _mm256_unpackhi_epi8(redBlue, greenAlpha);              // pixels 4-7 | 12-15
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out), _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + 8), _mm256_permute2x128_si256(low, high, 0x31));
}

inline __m128i load16(const std::uint8_t *from)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
}

} // namespace

void avx2Picks(const PickRow &picks)
{
    for (int i = 0; i < picks.count; i += picksGroup)
        picksOf(_mm256_cvtepu8_epi16(load16(picks.luma + i)), _mm256_cvtepu8_epi16(load16(picks.u + i)),
                _mm256_cvtepu8_epi16(load16(picks.v + i)), picks.out + i);
}

// Each group's picks are the OR of its windows' shuffles, as every lane is zero in all windows but the one holding it.
void avx2WindowedPicks(const WindowedPickRow &picks)
{
    int lumaWindow = 0, chromaWindow = 0;
    for (int i = 0, group = 0; i < picks.count; i += picksGroup, ++group) {
        __m128i y = _mm_setzero_si128(), u = _mm_setzero_si128(), v = _mm_setzero_si128();
        for (; lumaWindow < picks.lumaEnds[group]; ++lumaWindow) {
            const PickWindow &window = picks.lumaWindows[lumaWindow];
            y = _mm_or_si128(y, _mm_shuffle_epi8(load16(picks.luma + window.start), load16(window.lanes)));
        }
        for (; chromaWindow < picks.chromaEnds[group]; ++chromaWindow) {
            const PickWindow &window = picks.chromaWindows[chromaWindow];
            const __m128i lanes = load16(window.lanes);
            u = _mm_or_si128(u, _mm_shuffle_epi8(load16(picks.u + window.start), lanes));
            v = _mm_or_si128(v, _mm_shuffle_epi8(load16(picks.v + window.start), lanes));
        }
        picksOf(_mm256_cvtepu8_epi16(y), _mm256_cvtepu8_epi16(u), _mm256_cvtepu8_epi16(v), picks.out + i);
    }
}

void avx2Blocks(ChromaRow chroma, int blocks, const RowPair &rows, Stores stores)
{
    if (stores == Stores::Cached) {
        blocksOf<Store::Cached>(chroma, blocks, rows);
        return;
    }
    std::uintptr_t rowsAt = reinterpret_cast<std::uintptr_t>(rows.out[0]);
    if (rows.count == 2)
        rowsAt |= reinterpret_cast<std::uintptr_t>(rows.out[1]);
    if (rowsAt % 32 == 0)
        blocksOf<Store::Streamed32>(chroma, blocks, rows);
    else
        blocksOf<Store::Streamed16>(chroma, blocks, rows);
}

} // namespace yuv_rows::detail

} // namespace ekyc
