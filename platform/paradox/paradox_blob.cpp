// The .MB blob file: a 4 KiB header block, then allocations of whole 4 KiB blocks. Blobs up to 2 KiB
// share sub-allocated blocks (64 slots, 16-byte chunks); larger ones get blocks of their own.
#include "platform/paradox/paradox_blob.h"

#include "platform/paradox/paradox_bytes.h"
#include "platform/paradox/paradox_texts.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The first byte of every allocation in the chain holds one of these types. The next two bytes
// hold its block count.
constexpr std::uint8_t TypeSingle = 2;
constexpr std::uint8_t TypeShared = 3;
constexpr std::uint8_t TypeFree = 4;
// A shared block's slot table starts at byte 12, with 5 bytes per slot: start chunk, chunk count,
// a 2-byte mod number and the used length of the last chunk. 12 + 5 * 64 = 332 bytes, which fits
// below 0x150 = 336, so data starts at chunk 21.
constexpr int Slots = 64;
constexpr int FirstChunk = 0x150 / 16; // data area of a shared block, right after the slot table
// 256 chunks, so a chunk index fits the slot's one-byte fields.
constexpr int ChunksPerBlock = 4096 / 16;

struct TSlot {
    int Start, Chunks, LastLen;
};

// Bytes 2 and 3 of the slot, the mod number, are not read here.
TSlot SlotAt(const std::uint8_t* block, int i)
{
    const std::uint8_t* s = block + 12 + 5 * i;
    return {s[0], s[1], s[4]};
}

bool SlotUsed(const TSlot& s)
{
    // Free clears all 5 bytes of a slot, and a written slot always has start at least 21 and a
    // last length of 1 to 16.
    return s.Start != 0 && s.LastLen != 0;
}

} // namespace

TPxBlobStore::TPxBlobStore(TPxImage* image, std::string fileName) : image_(image), fileName_(std::move(fileName)) {}

void TPxBlobStore::Damaged(const char* what) const
{
    throw EDBEngineError(PxText::FileDamaged(fileName_, what));
}

// The file must be a whole number of blocks with a header, and every allocation must have a known
// type and a nonzero count. The count check keeps the walk from stalling. Each allocation must
// also lie inside the file, each shared allocation must be exactly one block, and each single
// allocation's stored length plus its 9-byte header must fit its blocks.
void TPxBlobStore::Validate() const
{
    // Without a blob file there is no chain to check.
    if (!image_)
        return;
    const std::size_t size = image_->Size();
    const std::uint8_t* d = image_->Data();
    if (size < BlockSize || size % BlockSize != 0 || d[0] != 0)
        Damaged("hlavička");
    for (std::size_t off = BlockSize; off < size;) {
        const std::uint8_t type = d[off];
        const std::size_t count = PxGet16(d + off + 1);
        if ((type != TypeSingle && type != TypeShared && type != TypeFree) || count == 0 ||
            off + count * BlockSize > size || (type == TypeShared && count != 1))
            Damaged("řetězec bloků");
        if (type == TypeSingle && 9 + std::size_t{PxGet32(d + off + 3)} > count * BlockSize)
            Damaged("délka bloku");
        off += count * BlockSize;
    }
}

std::string TPxBlobStore::Read(const std::uint8_t* field, int leader) const
{
    // After the leader, the field holds a 4-byte block-and-slot word, a 4-byte length and a 2-byte
    // mod number. A zero word means the whole value sits in the leader.
    const std::uint32_t offIdx = PxGet32(field + leader);
    const std::uint32_t length = PxGet32(field + leader + 4);
    if (length == 0)
        return {};
    if (offIdx == 0) {
        if (length > static_cast<std::uint32_t>(leader))
            Damaged("odkaz na blob");
        return std::string(reinterpret_cast<const char*>(field), length);
    }
    if (!image_)
        Damaged("chybí soubor MB");
    // Blocks start at multiples of 4096, so the low byte is free to hold the slot. For example,
    // 0x3005 means block 0x3000, slot 5. A slot of 0xFF marks a block of its own.
    const std::size_t block = offIdx & 0xFFFFFF00u;
    const std::size_t index = offIdx & 0xFF;
    const std::size_t size = image_->Size();
    const std::uint8_t* d = image_->Data();
    if (block < BlockSize || block + BlockSize > size)
        Damaged("odkaz na blob");
    if (index == 0xFF) {
        const std::size_t count = PxGet16(d + block + 1);
        // The length stored in the block header must equal the field's length. The bytes must also
        // fit both the file and the allocation's block count.
        if (d[block] != TypeSingle || PxGet32(d + block + 3) != length || block + 9 + length > size ||
            9 + std::size_t{length} > count * BlockSize)
            Damaged("blok blobu");
        return std::string(reinterpret_cast<const char*>(d + block + 9), length);
    }
    if (index >= Slots || d[block] != TypeShared)
        Damaged("blok blobu");
    const TSlot s = SlotAt(d + block, static_cast<int>(index));
    // The slot's size must give back the field's length: (chunks - 1) * 16 + last length. For
    // example, 3 chunks with a last length of 5 give 37 bytes.
    if (!SlotUsed(s) || s.Start < FirstChunk || s.Start + s.Chunks > ChunksPerBlock || s.LastLen > 16 ||
        static_cast<std::uint32_t>((s.Chunks - 1) * 16 + s.LastLen) != length)
        Damaged("blok blobu");
    return std::string(reinterpret_cast<const char*>(d + block + 16 * s.Start), length);
}

std::uint16_t TPxBlobStore::NextModNumber()
{
    // The file-wide counter sits at header offset 3. It skips 0 when it wraps: 0xFFFF becomes 1,
    // not 0.
    std::uint8_t* p = image_->Modify(3, 2);
    std::uint16_t mod = static_cast<std::uint16_t>(PxGet16(p) + 1);
    if (mod == 0)
        mod = 1;
    PxPut16(p, mod);
    return mod;
}

void TPxBlobStore::MarkFree(std::size_t offset, std::size_t count)
{
    // The whole run is zeroed, then turned into one free allocation of `count` blocks.
    std::uint8_t* p = image_->Modify(offset, count * BlockSize);
    std::memset(p, 0, count * BlockSize);
    p[0] = TypeFree;
    PxPut16(p + 1, static_cast<std::uint32_t>(count));
}

std::size_t TPxBlobStore::AllocateBlocks(std::size_t count)
{
    // The allocation header stores the count in 16 bits.
    if (count > 0xFFFF)
        throw EDBEngineError(PxText::ValueTooLarge(fileName_));
    const std::size_t size = image_->Size();
    std::size_t runStart = 0, runCount = 0;
    // This is a first fit over the chain, and adjacent free allocations merge into one run. For
    // example, free runs of 1 and 3 blocks side by side meet a need of 2 with runStart at the
    // first run. All 4 blocks are zeroed, and the last 2 are marked free again. The type byte is
    // left zero for the caller to set.
    for (std::size_t off = BlockSize; off < size;) {
        const std::uint8_t* d = image_->Data();
        const std::size_t n = PxGet16(d + off + 1);
        if (d[off] == TypeFree) {
            if (runCount == 0)
                runStart = off;
            runCount += n;
            if (runCount >= count) {
                std::memset(image_->Modify(runStart, runCount * BlockSize), 0, runCount * BlockSize);
                if (runCount > count)
                    MarkFree(runStart + count * BlockSize, runCount - count);
                return runStart;
            }
        } else {
            runCount = 0;
        }
        off += n * BlockSize;
    }
    // With no free run large enough, the file grows at its end. The limit keeps every block offset
    // inside the 24 bits the reference word gives it.
    if (size + count * BlockSize > 0xFFFFFF00u)
        throw EDBEngineError(PxText::BlobFileFull(fileName_));
    image_->Resize(size + count * BlockSize);
    return size;
}

bool TPxBlobStore::TryPlaceSmall(std::size_t block, std::string_view data, std::uint16_t mod, std::uint32_t& offIdx)
{
    const std::uint8_t* d = image_->Data() + block;
    // The need is a rounded-up count of 16-byte chunks: 2048 bytes need 128. At most 256 - 21 =
    // 235 chunks are free in an empty block.
    const int need = static_cast<int>((data.size() + 15) / 16);
    int freeSlot = -1;
    std::vector<std::pair<int, int>> used;
    // Scanning from slot 63 down, the first unused slot found is the highest unused one.
    for (int i = Slots - 1; i >= 0; --i) {
        const TSlot s = SlotAt(d, i);
        if (SlotUsed(s))
            used.emplace_back(s.Start, s.Start + s.Chunks);
        else if (freeSlot < 0)
            freeSlot = i;
    }
    if (freeSlot < 0)
        return false;
    std::sort(used.begin(), used.end());
    int start = FirstChunk;
    // This is a first-fit gap search over the used ranges sorted by start. For example, used
    // [21,24) and [30,31) with a need of 4 give start 24, because the gap 24..30 holds 6 chunks.
    for (const auto& [b, e] : used) {
        if (b - start >= need)
            break;
        start = std::max(start, e);
    }
    if (ChunksPerBlock - start < need)
        return false;
    std::uint8_t* w = image_->Modify(block, BlockSize);
    // The last chunk's padding is zeroed along with the data.
    std::memset(w + 16 * start, 0, 16 * need);
    std::memcpy(w + 16 * start, data.data(), data.size());
    std::uint8_t* s = w + 12 + 5 * freeSlot;
    s[0] = static_cast<std::uint8_t>(start);
    s[1] = static_cast<std::uint8_t>(need);
    PxPut16(s + 2, mod);
    // The last length runs from 1 to 16. A size that is a multiple of 16 stores 16, because 0
    // would make the slot read as unused.
    s[4] = static_cast<std::uint8_t>(data.size() % 16 == 0 ? 16 : data.size() % 16);
    offIdx = static_cast<std::uint32_t>(block) | static_cast<std::uint32_t>(freeSlot);
    return true;
}

// The leader and the 10-byte reference are zeroed first, so an empty value leaves length 0. The
// leader always receives the first bytes, and only a value longer than the leader goes to the blob
// file. A value that fits the leader stores a block-and-slot word of 0 and a mod number of 0.
void TPxBlobStore::Write(std::uint8_t* field, int leader, std::string_view data)
{
    std::memset(field, 0, leader + 10);
    if (data.empty())
        return;
    if (data.size() > 0x7FFFFFFF)
        throw EDBEngineError(PxText::ValueTooLarge(fileName_));
    std::memcpy(field, data.data(), std::min<std::size_t>(leader, data.size()));
    std::uint32_t offIdx = 0;
    std::uint16_t mod = 0;
    if (data.size() > static_cast<std::size_t>(leader)) {
        if (!image_)
            throw EDBEngineError(PxText::NoBlobFile(fileName_));
        mod = NextModNumber();
        if (data.size() <= SmallLimit) {
            bool placed = false;
            // Small values try each shared block in chain order and stop at the first that has
            // room.
            for (std::size_t off = BlockSize; off < image_->Size() && !placed;) {
                const std::uint8_t* d = image_->Data();
                const std::size_t n = PxGet16(d + off + 1);
                if (d[off] == TypeShared)
                    placed = TryPlaceSmall(off, data, mod, offIdx);
                off += n * BlockSize;
            }
            if (!placed) {
                const std::size_t block = AllocateBlocks(1);
                std::uint8_t* w = image_->Modify(block, BlockSize);
                w[0] = TypeShared;
                PxPut16(w + 1, 1);
                // A new empty block has room for any value up to SmallLimit (128 of 235 chunks),
                // so the result is not checked.
                TryPlaceSmall(block, data, mod, offIdx);
            }
        } else {
            // The header takes 9 bytes: type, count, 4-byte length and 2-byte mod number. For
            // example, 5000 bytes need (9 + 5000 + 4095) / 4096 = 2 blocks.
            const std::size_t count = (9 + data.size() + BlockSize - 1) / BlockSize;
            const std::size_t block = AllocateBlocks(count);
            std::uint8_t* w = image_->Modify(block, count * BlockSize);
            w[0] = TypeSingle;
            PxPut16(w + 1, static_cast<std::uint32_t>(count));
            PxPut32(w + 3, static_cast<std::uint32_t>(data.size()));
            PxPut16(w + 7, mod);
            std::memcpy(w + 9, data.data(), data.size());
            offIdx = static_cast<std::uint32_t>(block) | 0xFFu;
        }
    }
    PxPut32(field + leader, offIdx);
    PxPut32(field + leader + 4, static_cast<std::uint32_t>(data.size()));
    PxPut16(field + leader + 8, mod);
}

void TPxBlobStore::Free(const std::uint8_t* field, int leader)
{
    const std::uint32_t offIdx = PxGet32(field + leader);
    // There is nothing to release for an empty value, a value held in the leader, or a store
    // without a file.
    if (PxGet32(field + leader + 4) == 0 || offIdx == 0 || !image_)
        return;
    Read(field, leader); // refuses a damaged reference before anything is changed
    const std::size_t block = offIdx & 0xFFFFFF00u;
    const std::size_t index = offIdx & 0xFF;
    if (index == 0xFF) {
        // A value with a block of its own frees its whole allocation, using the count from its
        // header.
        MarkFree(block, PxGet16(image_->Data() + block + 1));
        return;
    }
    std::uint8_t* w = image_->Modify(block, BlockSize);
    const TSlot s = SlotAt(w, static_cast<int>(index));
    // The slot's chunks and its 5 table bytes are zeroed, so SlotUsed reads the slot as empty.
    std::memset(w + 16 * s.Start, 0, 16 * s.Chunks);
    std::memset(w + 12 + 5 * index, 0, 5);
    // The block goes back to the free chain only when its last used slot is gone.
    for (int i = 0; i < Slots; ++i)
        if (SlotUsed(SlotAt(w, i)))
            return;
    MarkFree(block, 1);
}
