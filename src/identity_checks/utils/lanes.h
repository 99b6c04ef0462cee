#pragma once

// The compiler's portable vector types, with which one source builds to SSE2, AVX2 and AVX-512 on x86-64 and to
// NEON on arm64. Vectors go in and out of helpers by reference only and every helper is inlined: Clang refuses
// 32-byte vectors passed by value in a baseline x86-64 build even to inlined functions, and no vector then crosses
// a call, so the ABI note GCC gives for 32-byte vectors in a baseline build does not apply. Include this header
// only in source files: it switches that note off for the rest of the file (GCC gives it at the file's end).

#include <cstring>

namespace ekyc {

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

// Builds a function for x86-64-v4 (AVX-512, whose byte and word permutes and extra registers help these loops),
// AVX2 and the baseline, picked at run time.
#if defined(__x86_64__) && defined(__GNUC__)
#define EKYC_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define EKYC_VECTOR_CLONES
#endif

namespace lanes {

template <typename T, int N> using Lanes [[gnu::vector_size(sizeof(T) * N)]] = T;

template <typename V> [[gnu::always_inline]] inline void load(V &to, const void *from)
{
    std::memcpy(&to, from, sizeof to);
}

template <typename V> [[gnu::always_inline]] inline void store(void *to, const V &from)
{
    std::memcpy(to, &from, sizeof from);
}

} // namespace lanes

} // namespace ekyc
