// RIPEMD-128, -160, -256 and -320. The steps are unrolled at compile time; the tables below are the
// standard's word orders, shifts and constants.
#include "hash/ripemd.h"

#include <utility>

namespace {

// Left-line word index for each of the 80 steps, 16 per round. RIPEMD-128 and -256 use the first
// 64.
constexpr int kR[80] = {0,  1, 2,  3, 4,  5,  6, 7,  8, 9,  10, 11, 12, 13, 14, 15, 7,  4,  13, 1,
                        10, 6, 15, 3, 12, 0,  9, 5,  2, 14, 11, 8,  3,  10, 14, 4,  9,  15, 8,  1,
                        2,  7, 0,  6, 13, 11, 5, 12, 1, 9,  11, 10, 0,  8,  12, 4,  13, 3,  7,  15,
                        14, 5, 6,  2, 4,  0,  5, 9,  7, 12, 2,  10, 14, 1,  3,  8,  11, 6,  15, 13};
// Right-line word index for each step, laid out like kR.
constexpr int kRP[80] = {5,  14, 7,  0,  9,  2,  11, 4,  13, 6, 15, 8, 1,  10, 3,  12, 6, 11, 3, 7,
                         0,  13, 5,  10, 14, 15, 8,  12, 4,  9, 1,  2, 15, 5,  1,  3,  7, 14, 6, 9,
                         11, 8,  12, 2,  10, 0,  4,  13, 8,  6, 4,  1, 3,  11, 15, 0,  5, 12, 2, 13,
                         9,  7,  10, 14, 12, 15, 10, 4,  1,  5, 8,  7, 6,  2,  13, 14, 0, 3,  9, 11};
// Left-line rotation for each step. Every value in both shift tables lies from 5 to 15.
constexpr int kS[80] = {11, 14, 15, 12, 5, 8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,  7,  6,  8,  13,
                        11, 9,  7,  15, 7, 12, 15, 9,  11, 7,  13, 12, 11, 13, 6,  7,  14, 9,  13, 15,
                        14, 8,  13, 6,  5, 12, 7,  5,  11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,
                        8,  6,  5,  12, 9, 15, 5,  11, 6,  8,  13, 12, 5,  12, 13, 14, 11, 8,  5,  6};
constexpr int kSP[80] = {8,  9,  9,  11, 13, 15, 15, 5, 7,  7,  8,  11, 14, 14, 12, 6,  9,  13, 15, 7,
                         12, 8,  9,  11, 7,  7,  12, 7, 6,  15, 13, 11, 9,  7,  15, 11, 8,  6,  6,  14,
                         12, 13, 5,  14, 13, 13, 7,  5, 15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,
                         12, 5,  15, 8,  8,  5,  12, 9, 12, 5,  14, 6,  8,  13, 6,  5,  15, 13, 11, 11};
// Left-line constants by round; all four RIPEMD variants use the first four entries.
constexpr uint32_t kK160[5] = {0x00000000, 0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xA953FD4E};
// Right-line constants by round for the five-round variants.
constexpr uint32_t kKP160[5] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x7A6D76E9, 0x00000000};
// Right-line constants for the four-round variants. They differ from kKP160 only in the last
// round.
constexpr uint32_t kKP128[4] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x00000000};

template <int S>
inline uint32_t Rol(uint32_t x)
{
    // S comes from the tables or is 10, so it never reaches 0 or 32.
    return (x << S) | (x >> (32 - S));
}

// The five boolean functions, by round 0..4.
template <int F>
inline uint32_t Fn(uint32_t x, uint32_t y, uint32_t z)
{
    // The left line uses these functions in round order and the right line in reverse order.
    if constexpr (F == 0)
        return x ^ y ^ z;
    else if constexpr (F == 1)
        return z ^ (x & (y ^ z));
    else if constexpr (F == 2)
        return (x | ~y) ^ z;
    else if constexpr (F == 3)
        return y ^ (z & (x ^ y));
    else
        return x ^ (y | ~z);
}

// One step of a five-word line (RIPEMD-160/320): round F, constant K, word X, shift S.
template <int F, uint32_t K, int S>
inline void Step5(uint32_t& a, uint32_t b, uint32_t& c, uint32_t d, uint32_t e, uint32_t x)
{
    // The five-word step adds e after the rotation and rotates c by 10 in place. The four-word
    // step below does neither.
    a = Rol<S>(a + Fn<F>(b, c, d) + x + K) + e;
    c = Rol<10>(c);
}

// One step of a four-word line (RIPEMD-128/256).
template <int F, uint32_t K, int S>
inline void Step4(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x)
{
    a = Rol<S>(a + Fn<F>(b, c, d) + x + K);
}

// Sixteen steps of round R (0-based) of the left (Right=false) or right line, five words; the
// variables come back in their roles A..E.
template <bool Right, int Rounds, int R>
inline void Round5(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& e, const uint32_t* x)
{
    // The right line reverses the functions. With Rounds = 5, round 0 uses function 4 and round 4
    // uses function 0.
    constexpr int F = Right ? Rounds - 1 - R : R;
    constexpr uint32_t K = Right ? kKP160[R] : kK160[R];
    // The template lambda expands into 16 steps whose shifts and word indices are fixed at compile
    // time.
    [&]<int... I>(std::integer_sequence<int, I...>)
    {
        uint32_t* v[5] = {&a, &b, &c, &d, &e};
        // Step i works on the words rotated by i: (a,b,c,d,e), (e,a,b,c,d), (d,e,a,b,c) ...
        (Step5<F, K, (Right ? kSP : kS)[16 * R + I]>(*v[(5 - I % 5) % 5], *v[(6 - I % 5) % 5], *v[(7 - I % 5) % 5],
                                                     *v[(8 - I % 5) % 5], *v[(9 - I % 5) % 5],
                                                     x[(Right ? kRP : kR)[16 * R + I]]),
         ...);
    }
    (std::make_integer_sequence<int, 16>{});
    // Sixteen steps rotate the roles by one: A is now in e.
    const uint32_t t = e;
    // Because 16 % 5 == 1, role A ends up in e after the steps. This rotation moves every value
    // back to its name, so the RIPEMD-320 swaps trade words by role.
    e = d;
    d = c;
    c = b;
    b = a;
    a = t;
}

// RIPEMD-160 step S (0..79) of both lines at once: the lines are independent, and interleaving them
// lets the processor overlap their dependency chains. The words' roles rotate by one each step, so
// after step S the word in role A sits at index (5 - S % 5) % 5.
template <int S>
inline __attribute__((always_inline)) void Step160(uint32_t (&l)[5], uint32_t (&r)[5], const uint32_t* x)
{
    // Example: S = 17 gives round R = 1 and J = 2, so A = 3, B = 4, C = 0, D = 1, E = 2.
    constexpr int R = S / 16, J = S % 5;
    constexpr int A = (5 - J) % 5, B = (6 - J) % 5, C = (7 - J) % 5, D = (8 - J) % 5, E = (9 - J) % 5;
    // The left line uses Fn<R> and the right line Fn<4 - R>, so the right line runs the functions
    // backwards.
    l[A] = Rol<kS[S]>(l[A] + Fn<R>(l[B], l[C], l[D]) + x[kR[S]] + kK160[R]) + l[E];
    l[C] = Rol<10>(l[C]);
    r[A] = Rol<kSP[S]>(r[A] + Fn<4 - R>(r[B], r[C], r[D]) + x[kRP[S]] + kKP160[R]) + r[E];
    r[C] = Rol<10>(r[C]);
}

// The fold expression calls the 80 steps in sequence order, so every step index is a compile-time
// constant.
template <int... S>
inline __attribute__((always_inline)) void Steps160(uint32_t (&l)[5], uint32_t (&r)[5], const uint32_t* x,
                                                    std::integer_sequence<int, S...>)
{
    (Step160<S>(l, r, x), ...);
}

// RIPEMD-128 step S (0..63) of both lines at once, as Step160; the roles rotate over four words.
template <int S>
inline __attribute__((always_inline)) void Step128(uint32_t (&l)[4], uint32_t (&r)[4], const uint32_t* x)
{
    // Example: S = 18 gives R = 1 and J = 2, so A = 2, B = 3, C = 0, D = 1.
    constexpr int R = S / 16, J = S % 4;
    constexpr int A = (4 - J) % 4, B = (5 - J) % 4, C = (6 - J) % 4, D = (7 - J) % 4;
    // The word and the constant are added first: only the boolean function waits for the previous step.
    const uint32_t lt = l[A] + x[kR[S]] + kK160[R], rt = r[A] + x[kRP[S]] + kKP128[R];
    l[A] = Rol<kS[S]>(lt + Fn<R>(l[B], l[C], l[D]));
    // The right line uses Fn<3 - R>, the four-round reversal, with kKP128 as its constants.
    r[A] = Rol<kSP[S]>(rt + Fn<3 - R>(r[B], r[C], r[D]));
}

// Like Steps160, over the 64 steps of the four-word lines.
template <int... S>
inline __attribute__((always_inline)) void Steps128(uint32_t (&l)[4], uint32_t (&r)[4], const uint32_t* x,
                                                    std::integer_sequence<int, S...>)
{
    (Step128<S>(l, r, x), ...);
}

template <bool Right, int R>
inline void Round4(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint32_t* x)
{
    // The right line uses the functions in reverse: round 0 uses function 3.
    constexpr int F = Right ? 3 - R : R;
    constexpr uint32_t K = Right ? kKP128[R] : kK160[R];
    [&]<int... I>(std::integer_sequence<int, I...>)
    {
        // Because 16 % 4 == 0, the roles are back on their own names after each round, so no
        // rotation follows.
        uint32_t* v[4] = {&a, &b, &c, &d};
        (Step4<F, K, (Right ? kSP : kS)[16 * R + I]>(*v[(4 - I % 4) % 4], *v[(5 - I % 4) % 4], *v[(6 - I % 4) % 4],
                                                     *v[(7 - I % 4) % 4], x[(Right ? kRP : kR)[16 * R + I]]),
         ...);
    }
    (std::make_integer_sequence<int, 16>{});
}

inline void LoadBlock(const uint8_t* p, uint32_t* x)
{
    // The 16 message words are read little-endian.
    for (int i = 0; i < 16; ++i)
        x[i] = LoadLE32(p + 4 * i);
}

} // namespace

// ---- RIPEMD-128

const uint8_t* THashRipeMD128::StaticTestVector()
{
    // Sixteen bytes, four chaining words.
    static const uint8_t v[16] = {0xc1, 0x4a, 0x12, 0x19, 0x9c, 0x66, 0xe4, 0xba,
                                  0x84, 0x63, 0x6b, 0x0f, 0x69, 0x14, 0x4c, 0x77};
    return v;
}

void THashRipeMD128::Transform(const uint8_t* blocks, size_t count)
{
    uint32_t* h = state_;
    for (; count; --count, blocks += 64) {
        uint32_t x[16];
        LoadBlock(blocks, x);
        uint32_t l[4] = {h[0], h[1], h[2], h[3]};
        // Both lines start from the same chaining words.
        uint32_t r[4] = {h[0], h[1], h[2], h[3]};
        Steps128(l, r, x, std::make_integer_sequence<int, 64>{}); // 64 steps: the roles are back in place
        // Each new word adds one old word and one word from each line at shifted indices. t holds
        // the new h[0] because the h[3] update still reads the old h[0].
        const uint32_t t = h[1] + l[2] + r[3];
        h[1] = h[2] + l[3] + r[0];
        h[2] = h[3] + l[0] + r[1];
        h[3] = h[0] + l[1] + r[2];
        h[0] = t;
    }
}

// ---- RIPEMD-160

const uint8_t* THashRipeMD160::StaticTestVector()
{
    // Twenty bytes, five chaining words.
    static const uint8_t v[20] = {0x8e, 0xb2, 0x08, 0xf7, 0xe0, 0x5d, 0x98, 0x7a, 0x9b, 0x04,
                                  0x4a, 0x8e, 0x98, 0xc6, 0xb0, 0x87, 0xf1, 0x5a, 0x0b, 0xfc};
    return v;
}

THashRipeMD160::THashRipeMD160(std::shared_ptr<TProcessor> processor) : THashMD4(std::move(processor))
{
    // The base constructor's ResetState call reached only THashMD4's version, so the five-word
    // reset runs here.
    ResetState();
}

void THashRipeMD160::ResetState()
{
    SecureZero(state_, sizeof state_);
    // The first five initial words; state_ was zeroed beforehand.
    std::memcpy(state_, kMD4InitialWords, 5 * sizeof(uint32_t));
}

void THashRipeMD160::Transform(const uint8_t* blocks, size_t count)
{
    uint32_t* h = state_;
    for (; count; --count, blocks += 64) {
        uint32_t x[16];
        LoadBlock(blocks, x);
        uint32_t l[5] = {h[0], h[1], h[2], h[3], h[4]};
        uint32_t r[5] = {h[0], h[1], h[2], h[3], h[4]};
        Steps160(l, r, x, std::make_integer_sequence<int, 80>{}); // 80 steps: the roles are back in place
        // Combined crosswise as in RIPEMD-128, over five words. t holds the new h[0] until the
        // h[4] update has read the old one.
        const uint32_t t = h[1] + l[2] + r[3];
        h[1] = h[2] + l[3] + r[4];
        h[2] = h[3] + l[4] + r[0];
        h[3] = h[4] + l[0] + r[1];
        h[4] = h[0] + l[1] + r[2];
        h[0] = t;
    }
}

// ---- RIPEMD-256: two RIPEMD-128 lines that trade a word after each round.

const uint8_t* THashRipeMD256::StaticTestVector()
{
    // Thirty-two bytes, eight chaining words.
    static const uint8_t v[32] = {0xaf, 0xbd, 0x6e, 0x22, 0x8b, 0x9d, 0x8c, 0xbb, 0xce, 0xf5, 0xca,
                                  0x2d, 0x03, 0xe6, 0xdb, 0xa1, 0x0a, 0xc0, 0xbc, 0x7d, 0xcb, 0xe4,
                                  0x68, 0x0e, 0x1e, 0x42, 0xd2, 0xe9, 0x75, 0x45, 0x9b, 0x65};
    return v;
}

THashRipeMD256::THashRipeMD256(std::shared_ptr<TProcessor> processor) : THashMD4(std::move(processor))
{
    ResetState();
}

void THashRipeMD256::ResetState()
{
    SecureZero(state_, sizeof state_);
    std::memcpy(state_, kMD4InitialWords, 4 * sizeof(uint32_t));
    // The left line starts from words 0..3 and the right line from words 5..8, so the two lines
    // start apart.
    std::memcpy(state_ + 4, kMD4InitialWords + 5, 4 * sizeof(uint32_t));
}

void THashRipeMD256::Transform(const uint8_t* blocks, size_t count)
{
    uint32_t* h = state_;
    for (; count; --count, blocks += 64) {
        uint32_t x[16];
        LoadBlock(blocks, x);
        // Unlike RIPEMD-128, the two lines keep separate chaining words: h[0..3] for the left line
        // and h[4..7] for the right.
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
        uint32_t ap = h[4], bp = h[5], cp = h[6], dp = h[7];
        Round4<false, 0>(a, b, c, d, x);
        Round4<true, 0>(ap, bp, cp, dp, x);
        // After each round the lines trade one word: a after round 0, b after 1, c after 2, d
        // after 3.
        std::swap(a, ap);
        Round4<false, 1>(a, b, c, d, x);
        Round4<true, 1>(ap, bp, cp, dp, x);
        std::swap(b, bp);
        Round4<false, 2>(a, b, c, d, x);
        Round4<true, 2>(ap, bp, cp, dp, x);
        std::swap(c, cp);
        Round4<false, 3>(a, b, c, d, x);
        Round4<true, 3>(ap, bp, cp, dp, x);
        std::swap(d, dp);
        // Each line feeds forward into its own half of the state, with no crosswise mixing.
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += ap;
        h[5] += bp;
        h[6] += cp;
        h[7] += dp;
    }
}

// ---- RIPEMD-320: two RIPEMD-160 lines that trade a word after each round.

const uint8_t* THashRipeMD320::StaticTestVector()
{
    // Forty bytes, ten chaining words.
    static const uint8_t v[40] = {0xde, 0x4c, 0x01, 0xb3, 0x05, 0x4f, 0x89, 0x30, 0xa7, 0x9d, 0x09, 0xae, 0x73, 0x8e,
                                  0x92, 0x30, 0x1e, 0x5a, 0x17, 0x08, 0x5b, 0xef, 0xfd, 0xc1, 0xb8, 0xd1, 0x16, 0x71,
                                  0x3e, 0x74, 0xf8, 0x2f, 0xa9, 0x42, 0xd6, 0x4c, 0xdb, 0xc4, 0x68, 0x2d};
    return v;
}

THashRipeMD320::THashRipeMD320(std::shared_ptr<TProcessor> processor) : THashMD4(std::move(processor))
{
    ResetState();
}

void THashRipeMD320::ResetState()
{
    SecureZero(state_, sizeof state_);
    // All ten initial words: five for each line.
    std::memcpy(state_, kMD4InitialWords, 10 * sizeof(uint32_t));
}

void THashRipeMD320::Transform(const uint8_t* blocks, size_t count)
{
    uint32_t* h = state_;
    for (; count; --count, blocks += 64) {
        uint32_t x[16];
        LoadBlock(blocks, x);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        uint32_t ap = h[5], bp = h[6], cp = h[7], dp = h[8], ep = h[9];
        // Rounds = 5 makes the right line run the five functions in reverse. Round5 leaves every
        // value in its own role, so the swaps trade words by role.
        Round5<false, 5, 0>(a, b, c, d, e, x);
        Round5<true, 5, 0>(ap, bp, cp, dp, ep, x);
        // The traded words follow the order b, d, a, c, e, one after each round.
        std::swap(b, bp);
        Round5<false, 5, 1>(a, b, c, d, e, x);
        Round5<true, 5, 1>(ap, bp, cp, dp, ep, x);
        std::swap(d, dp);
        Round5<false, 5, 2>(a, b, c, d, e, x);
        Round5<true, 5, 2>(ap, bp, cp, dp, ep, x);
        std::swap(a, ap);
        Round5<false, 5, 3>(a, b, c, d, e, x);
        Round5<true, 5, 3>(ap, bp, cp, dp, ep, x);
        std::swap(c, cp);
        Round5<false, 5, 4>(a, b, c, d, e, x);
        Round5<true, 5, 4>(ap, bp, cp, dp, ep, x);
        std::swap(e, ep);
        // Each line feeds forward into its own five words: h[0..4] for the left line and h[5..9]
        // for the right.
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
        h[5] += ap;
        h[6] += bp;
        h[7] += cp;
        h[8] += dp;
        h[9] += ep;
    }
}
