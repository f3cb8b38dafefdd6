// SHA-1 on the SHA extensions. Only this function is compiled for them; the processor is asked
// once, and the portable code runs everywhere else.
#include "hash/sha1_x86.h"

#include <atomic>
#include <utility>

#ifdef KASOMAT_SHA1_X86
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

std::atomic<bool> forcePortable{false};

#ifdef KASOMAT_SHA1_X86

bool DetectShaExtensions()
{
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return false;
    const bool ssse3 = ecx & (1u << 9), sse41 = ecx & (1u << 19);
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx))
        return false;
    const bool sha = ebx & (1u << 29);
    return ssse3 && sse41 && sha;
}

#define SHA1_TARGET __attribute__((target("sha,ssse3,sse4.1")))

// Four rounds (group G of twenty); msg[] holds the last four message vectors, msg[G & 3] the current one.
template <int G>
SHA1_TARGET inline __attribute__((always_inline)) void Rounds(__m128i& abcd, __m128i& e, __m128i (&msg)[4])
{
    const __m128i before = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, e, G / 5);
    if constexpr (G < 19) {
        constexpr int N = G + 1;
        if constexpr (N >= 4) {
            // w[i] = rol1(w[i-3] ^ w[i-8] ^ w[i-14] ^ w[i-16]), four words at a time.
            __m128i w = _mm_sha1msg1_epu32(msg[(N - 4) & 3], msg[(N - 3) & 3]);
            w = _mm_xor_si128(w, msg[(N - 2) & 3]);
            msg[N & 3] = _mm_sha1msg2_epu32(w, msg[(N - 1) & 3]);
        }
        e = _mm_sha1nexte_epu32(before, msg[N & 3]);
    } else {
        e = before; // the caller folds E into the chaining value
    }
}

template <int... G>
SHA1_TARGET inline __attribute__((always_inline)) void AllRounds(__m128i& abcd, __m128i& e, __m128i (&msg)[4],
                                                                 std::integer_sequence<int, G...>)
{
    (Rounds<G>(abcd, e, msg), ...);
}

#endif

} // namespace

#ifdef KASOMAT_SHA1_X86

// force_align_arg_pointer: 32-bit Windows callers may enter with a 4-byte aligned stack.
SHA1_TARGET __attribute__((force_align_arg_pointer)) void Sha1CompressX86(uint32_t* h, const uint8_t* blocks,
                                                                          size_t count)
{
    const __m128i byteSwap = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    // A in the top lane, D in the bottom; E in the top lane of its own register.
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h)), 0x1B);
    __m128i e0 = _mm_insert_epi32(_mm_setzero_si128(), static_cast<int>(h[4]), 3);
    for (; count; --count, blocks += 64) {
        const __m128i abcdSaved = abcd, eSaved = e0;
        __m128i msg[4];
        // Kept a loop: unrolled (as -O3 does by itself) the loads are spread through the rounds, and the
        // whole runs a third slower on the processors we measured.
#pragma GCC unroll 1
        for (int i = 0; i < 4; ++i)
            msg[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * i)), byteSwap);
        __m128i e = _mm_add_epi32(e0, msg[0]);
        AllRounds(abcd, e, msg, std::make_integer_sequence<int, 20>{});
        e0 = _mm_sha1nexte_epu32(e, eSaved);
        abcd = _mm_add_epi32(abcd, abcdSaved);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h), _mm_shuffle_epi32(abcd, 0x1B));
    h[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

bool Sha1X86Available()
{
    static const bool available = DetectShaExtensions();
    return available;
}

#else

bool Sha1X86Available()
{
    return false;
}

#endif

bool Sha1UsesX86()
{
    return Sha1X86Available() && !forcePortable.load(std::memory_order_relaxed);
}

void Sha1ForcePortable(bool on)
{
    forcePortable.store(on, std::memory_order_relaxed);
}
