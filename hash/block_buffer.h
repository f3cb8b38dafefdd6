// Pending bytes and the 64-bit byte count of the block-based hashes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class TBlockBuffer {
public:
    explicit TBlockBuffer(size_t blockSize) : blockSize_(blockSize) {}
    ~TBlockBuffer() { Clear(); }

    void Reset()
    {
        count_ = 0;
        Clear();
    }
    void Clear()
    {
        volatile uint8_t* v = buffer_;
        for (size_t i = 0; i < sizeof buffer_; ++i)
            v[i] = 0;
    }
    uint64_t Count() const { return count_; }
    size_t Pending() const { return static_cast<size_t>(count_ % blockSize_); }
    size_t BlockSize() const { return blockSize_; }
    uint8_t* Buffer() { return buffer_; }

    // Appends bytes; transform(blocks, count) runs over each completed block and over whole blocks
    // taken straight from the input.
    template <class Transform>
    void Feed(const void* data, size_t n, Transform&& transform)
    {
        auto p = static_cast<const uint8_t*>(data);
        size_t pending = Pending();
        count_ += n;
        if (pending > 0) {
            const size_t room = blockSize_ - pending;
            if (n < room) {
                std::memcpy(buffer_ + pending, p, n);
                return;
            }
            std::memcpy(buffer_ + pending, p, room);
            transform(buffer_, size_t{1});
            p += room;
            n -= room;
        }
        if (n >= blockSize_) {
            const size_t blocks = n / blockSize_;
            transform(p, blocks);
            p += blocks * blockSize_;
            n -= blocks * blockSize_;
        }
        if (n)
            std::memcpy(buffer_, p, n);
    }

    // The usual completion: pad byte, zeros, the bit count in the last 8 bytes of a block (an extra
    // block when fewer than 8 bytes remain after the pad byte).
    template <class Transform>
    void Finish(uint8_t padByte, bool bigEndianLength, Transform&& transform)
    {
        size_t p = Pending();
        buffer_[p++] = padByte;
        if (blockSize_ - p < 8) {
            std::memset(buffer_ + p, 0, blockSize_ - p);
            transform(buffer_, size_t{1});
            p = 0;
        }
        std::memset(buffer_ + p, 0, blockSize_ - 8 - p);
        const uint64_t bits = count_ * 8;
        for (int i = 0; i < 8; ++i)
            buffer_[blockSize_ - 8 + i] =
                static_cast<uint8_t>(bigEndianLength ? bits >> (56 - 8 * i) : bits >> (8 * i));
        transform(buffer_, size_t{1});
        Clear();
    }

private:
    size_t blockSize_;
    uint64_t count_ = 0;
    alignas(8) uint8_t buffer_[128] = {};
};

inline uint32_t LoadLE32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v; // the targets are little-endian
}
inline uint32_t LoadBE32(const uint8_t* p)
{
    return __builtin_bswap32(LoadLE32(p));
}
inline uint64_t LoadLE64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the digests are laid out for little-endian processors");
