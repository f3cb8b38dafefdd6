// The checksums.
#include "hash/checksum.h"

#include "hash/hash_routines.h"

#include <array>

namespace {

inline uint16_t Rol16(uint16_t x, int s)
{
    // Rotates left by s bits; every caller here passes 5.
    return static_cast<uint16_t>((x << s) | (x >> (16 - s)));
}
inline uint32_t Rol32(uint32_t x, int s)
{
    return (x << s) | (x >> (32 - s));
}

constexpr std::array<uint16_t, 256> MakeCCITTTable()
{
    std::array<uint16_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        // Each entry is the register after byte i, placed in the high byte, is shifted through 8
        // steps of polynomial 0x1021; for i = 1, 0x0100 reaches 0x8000 after 7 shifts and the 8th
        // gives 0x1021.
        uint32_t c = i << 8;
        for (int k = 0; k < 8; ++k)
            c = (c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1;
        t[i] = static_cast<uint16_t>(c);
    }
    return t;
}

constexpr auto kCCITT = MakeCCITTTable();

} // namespace

// ---- XOR-16

const uint8_t* THashXOR16::StaticTestVector()
{
    static const uint8_t v[2] = {0x22, 0x88}; // "abc"
    return v;
}

THashXOR16::THashXOR16(std::shared_ptr<TProcessor> processor) : TChecksum(std::move(processor)) {}

void THashXOR16::Init()
{
    // Subclasses pick the start through StartValue, so the CCITT variant restarts at 0xFFFF here;
    // THash::Init then runs on the fresh state.
    SetState(StartValue());
    THash::Init();
}

void THashXOR16::Calc(const void* buffer, size_t size)
{
    if (!buffer)
        return;
    auto p = static_cast<const uint8_t*>(buffer);
    uint16_t s = State();
    // The state lives in the digest: bytes 0x01, 0x02 from 0 give 0x0001, then Rol16(0x0001, 5) ^
    // 0x02 = 0x0022.
    for (size_t i = 0; i < size; ++i)
        s = static_cast<uint16_t>(Rol16(s, 5) ^ p[i]);
    SetState(s);
}

// ---- XOR-32

const uint8_t* THashXOR32::StaticTestVector()
{
    static const uint8_t v[4] = {0x42, 0x2F, 0x0C, 0x00}; // "abc"
    return v;
}

THashXOR32::THashXOR32(std::shared_ptr<TProcessor> processor) : TChecksum(std::move(processor)) {}

void THashXOR32::Init()
{
    even_ = odd_ = 0;
    first_ = pendingEven_ = pendingOdd_ = 0;
    count_ = 0;
    SetState(0);
    THash::Init();
}

void THashXOR32::Calc(const void* buffer, size_t size)
{
    if (!buffer)
        return;
    auto p = static_cast<const uint8_t*>(buffer);
    // count_ runs across calls, so a message fed in pieces reaches the same state as one fed
    // whole.
    for (size_t i = 0; i < size; ++i, ++count_) {
        const uint8_t b = p[i];
        // Even positions close a word begun at the previous odd byte (odd_); odd positions close a
        // word begun at the previous even byte (even_), and position 1 seeds odd_ with the word of
        // bytes 0 and 1.
        if (count_ % 2 == 0) {
            pendingEven_ = b;
            if (count_ == 0)
                first_ = b;
            else
                odd_ = Rol32(odd_, 5) ^ (pendingOdd_ | static_cast<uint32_t>(b) << 8);
        } else {
            // For 01 02 03 04, even_ becomes 0x0201 and then Rol32(0x0201, 5) ^ 0x0403 = 0x4423.
            even_ = Rol32(even_, 5) ^ (pendingEven_ | static_cast<uint32_t>(b) << 8);
            if (count_ == 1)
                odd_ = first_ | static_cast<uint32_t>(b) << 8;
            pendingOdd_ = b;
        }
    }
    // An odd message of one byte has no second byte: its word's high byte counts as zero.
    SetState(count_ % 2 == 0 ? even_ : count_ == 1 ? first_ : odd_);
}

// ---- CRC-32

const uint8_t* THashCRC32::StaticTestVector()
{
    static const uint8_t v[4] = {0xC2, 0x41, 0x24, 0x35}; // "abc"
    return v;
}

THashCRC32::THashCRC32(std::shared_ptr<TProcessor> processor) : THashXOR32(std::move(processor))
{
    // The start is set here too, so a digest read before Init already holds it.
    SetState(0xFFFFFFFFu);
}

void THashCRC32::Init()
{
    THashXOR32::Init();
    SetState(0xFFFFFFFFu);
}

void THashCRC32::Calc(const void* buffer, size_t size)
{
    if (!buffer)
        return;
    SetState(CRC32(State(), buffer, size));
}

void THashCRC32::Done()
{
    // The register is inverted once at the end; Calc leaves it uninverted so successive pieces
    // chain.
    SetState(~State());
    THash::Done();
}

// ---- CRC-16 CCITT: the usual CCITT CRC (polynomial $1021, start $FFFF, most significant bit first).

const uint8_t* THashCRC16CCITT::StaticTestVector()
{
    static const uint8_t v[2] = {0x4A, 0x51}; // "abc"
    return v;
}

THashCRC16CCITT::THashCRC16CCITT(std::shared_ptr<TProcessor> processor) : THashXOR16(std::move(processor))
{
    SetState(0xFFFF);
}

void THashCRC16CCITT::Calc(const void* buffer, size_t size)
{
    if (!buffer)
        return;
    auto p = static_cast<const uint8_t*>(buffer);
    uint16_t s = State();
    for (size_t i = 0; i < size; ++i)
        s = static_cast<uint16_t>((s << 8) ^ kCCITT[(s >> 8) ^ p[i]]);
    SetState(s);
}

// ---- CRC-16 Standard

const uint8_t* THashCRC16Standard::StaticTestVector()
{
    static const uint8_t v[2] = {0x38, 0x97}; // "abc"
    return v;
}

void THashCRC16Standard::Calc(const void* buffer, size_t size)
{
    if (!buffer)
        return;
    // The state starts at THashXOR16's StartValue of 0, and Done adds nothing to it.
    SetState(CRC16(State(), buffer, size));
}
