// CRC-32 by folding: the message is folded 64 bytes at a time with carry-less products by x^n mod P, then
// reduced to 32 bits (Barrett). The constants are powers of x modulo the polynomial, bit-reflected like the
// CRC itself and shifted by one, because a product of reflected operands lands one bit low. Only this file is
// compiled for the instructions; the processor is asked once.
#include "hash/crc32_x86.h"

#include <atomic>

#ifdef KASOMAT_CRC32_X86
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

std::atomic<bool> forcePortable{false};

#ifdef KASOMAT_CRC32_X86

bool DetectCarrylessMultiply()
{
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return false;
    return (ecx & (1u << 1)) && (edx & (1u << 26)); // PCLMULQDQ and SSE2
}

bool Available()
{
    static const bool available = DetectCarrylessMultiply();
    return available;
}

#define CRC_TARGET __attribute__((target("pclmul,sse2")))

// x^(512+32), x^(512-32): fold four blocks over the next four; x^(128+32), x^(128-32): fold one block over the
// next; x^64: 96 bits to 64; the reflected polynomial and the quotient x^64 / P for the Barrett step.
constexpr uint64_t kFold4Low = 0x154442BD4, kFold4High = 0x1C6E41596;
constexpr uint64_t kFold1Low = 0x1751997D0, kFold1High = 0x0CCAA009E;
constexpr uint64_t kFold96 = 0x163CD6124;
constexpr uint64_t kPolynomial = 0x1DB710641, kQuotient = 0x1F7011641;

CRC_TARGET inline __m128i Fold(__m128i x, __m128i k, __m128i next)
{
    const __m128i low = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i high = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

CRC_TARGET inline __m128i Load(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

#endif

} // namespace

#ifdef KASOMAT_CRC32_X86

// force_align_arg_pointer: 32-bit Windows callers may enter with a 4-byte aligned stack.
CRC_TARGET __attribute__((force_align_arg_pointer)) uint32_t Crc32FoldX86(uint32_t crc, const uint8_t* data,
                                                                          size_t length)
{
    __m128i x1 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = Load(data + 16), x3 = Load(data + 32), x4 = Load(data + 48);
    data += 64;
    length -= 64;
    const __m128i fold4 = _mm_set_epi64x(static_cast<long long>(kFold4High), static_cast<long long>(kFold4Low));
    for (; length >= 64; data += 64, length -= 64) {
        x1 = Fold(x1, fold4, Load(data));
        x2 = Fold(x2, fold4, Load(data + 16));
        x3 = Fold(x3, fold4, Load(data + 32));
        x4 = Fold(x4, fold4, Load(data + 48));
    }
    const __m128i fold1 = _mm_set_epi64x(static_cast<long long>(kFold1High), static_cast<long long>(kFold1Low));
    x1 = Fold(x1, fold1, x2);
    x1 = Fold(x1, fold1, x3);
    x1 = Fold(x1, fold1, x4);
    for (; length >= 16; data += 16, length -= 16)
        x1 = Fold(x1, fold1, Load(data));

    // 128 bits to 64: the low half times x^(128-32) joins the high half.
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, fold1, 0x10));
    // 96 bits to 64: the low 32 bits times x^64.
    const __m128i low32 = _mm_set_epi32(0, -1, 0, -1);
    const __m128i k96 = _mm_set_epi64x(0, static_cast<long long>(kFold96));
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k96, 0x00), _mm_srli_si128(x1, 4));
    // Barrett: the quotient estimate times the polynomial cancels all but the remainder.
    const __m128i barrett = _mm_set_epi64x(static_cast<long long>(kQuotient), static_cast<long long>(kPolynomial));
    __m128i t = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10), low32);
    t = _mm_clmulepi64_si128(t, barrett, 0x00);
    x1 = _mm_xor_si128(x1, t);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(x1, 4)));
}

bool Crc32UsesX86()
{
    return Available() && !forcePortable.load(std::memory_order_relaxed);
}

#else

bool Crc32UsesX86()
{
    return false;
}

#endif

void Crc32ForcePortable(bool on)
{
    forcePortable.store(on, std::memory_order_relaxed);
}
