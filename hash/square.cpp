// The Square hash. Words are little-endian; word i is row i of the cipher's 4x4 byte matrix.
// Each block is encrypted under the state as key and fed forward whole (state := E_state(M) xor M),
// so a block cannot be recovered from two states. The last block is completed as in MD4: byte $80,
// zeros and the 64-bit bit count in its last 8 bytes.
#include "hash/square.h"

namespace {

constexpr int kRounds = 8;

// Multiplication in GF(2^8) modulo x^8 + x^7 + x^6 + x^5 + x^4 + x^2 + 1.
uint8_t Mul(uint8_t a, uint8_t b)
{
    uint8_t r = 0;
    while (b) {
        if (b & 1)
            r ^= a;
        a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0xF5 : 0));
        b >>= 1;
    }
    return r;
}

// The linear transform of one row: multiplication by c(x) = 2 + x + x^2 + 3x^3 modulo x^4 + 1.
uint32_t Theta(uint32_t row)
{
    static const uint8_t c[4] = {2, 1, 1, 3};
    uint8_t a[4], b[4];
    for (int k = 0; k < 4; ++k)
        a[k] = static_cast<uint8_t>(row >> (8 * k));
    for (int j = 0; j < 4; ++j) {
        uint8_t v = 0;
        for (int k = 0; k < 4; ++k)
            v ^= Mul(c[(j - k) & 3], a[k]);
        b[j] = v;
    }
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
}

// Tables of one full step: substitution, transposition and the linear transform together.
struct Tables {
    uint32_t t[4][256];
    Tables()
    {
        for (int x = 0; x < 256; ++x)
            for (int j = 0; j < 4; ++j)
                t[j][x] = Theta(static_cast<uint32_t>(kSquareSBox[x]) << (8 * j));
    }
};

const Tables& StepTables()
{
    static const Tables tables;
    return tables;
}

inline uint32_t Ror8(uint32_t x)
{
    return (x >> 8) | (x << 24);
}

void KeySchedule(const uint32_t key[4], uint32_t rk[kRounds + 1][4])
{
    for (int i = 0; i < 4; ++i)
        rk[0][i] = key[i];
    for (int t = 1; t <= kRounds; ++t) {
        rk[t][0] = rk[t - 1][0] ^ Ror8(rk[t - 1][3]) ^ (1u << (t - 1));
        for (int i = 1; i < 4; ++i)
            rk[t][i] = rk[t - 1][i] ^ rk[t][i - 1];
    }
    for (int t = 0; t < kRounds; ++t)
        for (int i = 0; i < 4; ++i)
            rk[t][i] = Theta(rk[t][i]);
}

void EncryptWords(const uint32_t rk[kRounds + 1][4], const uint32_t in[4], uint32_t out[4])
{
    const Tables& T = StepTables();
    uint32_t s[4];
    for (int i = 0; i < 4; ++i)
        s[i] = in[i] ^ rk[0][i];
    for (int r = 1; r < kRounds; ++r) {
        uint32_t n[4];
        // Row i of the result takes byte i of every row (the transposition).
        for (int i = 0; i < 4; ++i)
            n[i] = T.t[0][(s[0] >> (8 * i)) & 0xFF] ^ T.t[1][(s[1] >> (8 * i)) & 0xFF] ^
                   T.t[2][(s[2] >> (8 * i)) & 0xFF] ^ T.t[3][(s[3] >> (8 * i)) & 0xFF] ^ rk[r][i];
        std::memcpy(s, n, sizeof s);
    }
    for (int i = 0; i < 4; ++i) {
        uint32_t v = 0;
        for (int j = 0; j < 4; ++j)
            v |= static_cast<uint32_t>(kSquareSBox[(s[j] >> (8 * i)) & 0xFF]) << (8 * j);
        out[i] = v ^ rk[kRounds][i];
    }
}

} // namespace

const uint8_t* THashSquare::StaticTestVector()
{
    static const uint8_t v[16] = {0x06, 0x9b, 0x63, 0xaa, 0x67, 0x87, 0x31, 0x1b,
                                  0x7f, 0xcd, 0x59, 0x83, 0xbe, 0x9c, 0xc9, 0xdf};
    return v;
}

void THashSquare::Encrypt(const uint8_t key[16], const uint8_t in[16], uint8_t out[16])
{
    uint32_t k[4], x[4], y[4], rk[kRounds + 1][4];
    for (int i = 0; i < 4; ++i) {
        k[i] = LoadLE32(key + 4 * i);
        x[i] = LoadLE32(in + 4 * i);
    }
    KeySchedule(k, rk);
    EncryptWords(rk, x, y);
    std::memcpy(out, y, 16);
    SecureZero(rk, sizeof rk);
}

THashSquare::THashSquare(std::shared_ptr<TProcessor> processor) : THash(std::move(processor))
{
    ResetState();
}

THashSquare::~THashSquare()
{
    SecureZero(state_, sizeof state_);
}

void THashSquare::ResetState()
{
    state_[0] = 0x67452301;
    state_[1] = 0xEFCDAB89;
    state_[2] = 0x98BADCFE;
    state_[3] = 0x10325476;
}

void THashSquare::Init()
{
    buffer_.Reset();
    ResetState();
    THash::Init();
}

void THashSquare::Transform(const uint8_t* blocks, size_t count)
{
    uint32_t rk[kRounds + 1][4];
    for (; count; --count, blocks += 16) {
        uint32_t m[4], c[4];
        for (int i = 0; i < 4; ++i)
            m[i] = LoadLE32(blocks + 4 * i);
        KeySchedule(state_, rk);
        EncryptWords(rk, m, c);
        for (int i = 0; i < 4; ++i)
            state_[i] = c[i] ^ m[i];
    }
    SecureZero(rk, sizeof rk);
}

void THashSquare::Calc(const void* buffer, size_t size)
{
    if (!buffer || !size)
        return;
    buffer_.Feed(buffer, size, [this](const uint8_t* p, size_t n) { Transform(p, n); });
}

void THashSquare::Done()
{
    buffer_.Finish(0x80, false, [this](const uint8_t* p, size_t n) { Transform(p, n); });
    THash::Done();
}
