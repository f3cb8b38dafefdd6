// A Paradox table opened by path. The files are held in memory (one shared copy per file in the process);
// changes are written through a rollback journal, so a write completes or leaves the files as they were.
#include "platform/paradox/paradox_table.h"

#include "platform/paradox/paradox_blob.h"
#include "platform/paradox/paradox_bytes.h"
#include "platform/paradox/paradox_codec.h"
#include "platform/paradox/paradox_codepage.h"
#include "platform/paradox/paradox_file.h"
#include "platform/paradox/paradox_image.h"
#include "platform/paradox/paradox_lock.h"
#include "platform/paradox/paradox_texts.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace {

// Offsets in the .DB header.
constexpr std::size_t HdrRecordSize = 0x00, HdrHeaderSize = 0x02, HdrFileType = 0x04, HdrBlockK = 0x05,
                      HdrNumRecords = 0x06, HdrBlocksInUse = 0x0A, HdrFileBlocks = 0x0C, HdrFirstBlock = 0x0E,
                      HdrLastBlock = 0x10, HdrNumFields = 0x21, HdrKeyFields = 0x23, HdrEncryption1 = 0x25,
                      HdrVersion = 0x39, HdrMaxBlocks = 0x3A, HdrAutoInc = 0x49, HdrFirstFree = 0x4D,
                      HdrEncryption2 = 0x5C, HdrCodePage = 0x6A;
// Each data block starts with three 16-bit words: the next block, the previous block, and the
// offset of its last record, which is minus RecordSize when the block is empty. Parse reads these
// words and WriteBlockHeader writes them. The records follow them.
constexpr std::size_t BlockHeader = 6;

// Only ASCII A–Z are lowered; every other byte, including non-ASCII ones, stays as it is.
// Extension matching, field lookup and Windows registry keys all compare through this.
std::string FoldCase(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Builds a companion file's path (".MB", ".PX") beside the table. The candidate whose extension
// case matches the table's own extension is tried first. For "t.db" the order is "t.mb" then
// "t.MB". For "t.DB", or a table with no extension, the order is "t.MB" then "t.mb".
std::string SiblingFile(const std::string& path, const char* upperExt)
{
    std::filesystem::path p = PxPath(path);
    const std::string ext = PxPathString(p.extension());
    const bool lower = !ext.empty() && ext == FoldCase(ext);
    std::string first = upperExt, second = FoldCase(upperExt);
    if (lower)
        std::swap(first, second);
    std::filesystem::path a = p, b = p;
    a.replace_extension(PxPath(first));
    b.replace_extension(PxPath(second));
    const std::string sa = PxPathString(a), sb = PxPathString(b);
    // The preferred candidate wins unless only the other one exists, so a path is returned even
    // when neither file exists.
    return !PxFileExists(sa) && PxFileExists(sb) ? sb : sa;
}

// Maps the header's version byte to a level. Versions 3–4 give 3, 5–9 give 4, 10–11 give 5, and 12
// gives 7. Parse refuses anything outside 3–12. For example, version 9 gives level 4.
int LevelOfVersion(int version)
{
    return version <= 4 ? 3 : version <= 9 ? 4 : version <= 11 ? 5 : 7;
}

} // namespace

// The shared state of one open table file.
class TPxTableData {
public:
    // One block on the record chain, in record order. Block numbers start at 1, and block 1 begins
    // right after the header.
    struct TChainEntry {
        std::uint16_t Block;
        int Count;
    };

    // Key is the registry key that shares this data between handles. JournalPath is the table path
    // with "-journal" appended.
    std::string Path, MbPath, JournalPath, Key;
    // Every write goes through Modify on these images, so the bytes from before the change stay
    // available for rollback until Accept.
    TPxImage Db, Mb;
    bool HasMb = false;
    // Built over Mb, or with a null image when the table has no .MB file.
    std::unique_ptr<TPxBlobStore> Blobs;

    std::vector<TParadoxFieldDef> Fields;
    // Byte offset of each field in a record, parallel to Fields. The last offset plus that field's
    // storage size equals RecordSize.
    std::vector<int> Offsets;
    // CodePage falls back to 1250 when the header names an unknown one. Tables of version 4 and
    // below always use 437.
    int RecordSize = 0, HeaderSize = 0, BlockSize = 0, RecsPerBlock = 0, Version = 0, CodePage = 1250;
    bool Writable = true;
    std::string NotWritableReason;

    // Record indices run through these blocks in this order. Total is always the sum of their
    // Counts.
    std::vector<TChainEntry> Chain;
    // Starts[c] is the index of the first record in Chain[c]. Only the entries before
    // StartsValidFrom are current; Locate recomputes the rest when it needs them.
    std::vector<int> Starts;
    std::size_t StartsValidFrom = 0;
    // Blocks the file holds, in use or not. Resize keeps the image at HeaderSize + FileBlocks *
    // BlockSize bytes.
    int FileBlocks = 0;
    // Block numbers between 1 and FileBlocks that are not on the chain.
    std::set<int> Unused;
    int Total = 0;
    // The highest autoincrement value seen or handed out. The next inserted record gets
    // AutoIncLast + 1.
    std::int64_t AutoIncLast = 0;

    // One process lock per shared data, held for as long as any handle keeps the data alive.
    std::unique_ptr<TPxFileLock> Lock;
    // Raised after every change and after every rollback.
    std::uint64_t ChangeCount = 0;
    // Open update groups summed over all handles. Changes are committed only when this sum is
    // zero.
    int UpdateDepth = 0;
    // Handles sharing this data. The registry entry is removed when the count drops to zero.
    int Handles = 0;
    bool Exclusive = false;

    void Load();
    void Parse();
    [[noreturn]] void Damaged(const std::string& what) const { throw EDBEngineError(PxText::TableDamaged(Path, what)); }

    // Modify is called on the whole block, so its original bytes are kept even when only one
    // record in it changes.
    std::uint8_t* BlockPtr(int block) { return Db.Modify(HeaderSize + std::size_t(block - 1) * BlockSize, BlockSize); }
    // Read-only view. Nothing may be written through it, because it keeps no originals.
    const std::uint8_t* BlockData(int block) const
    {
        return Db.Data() + HeaderSize + std::size_t(block - 1) * BlockSize;
    }
    const std::uint8_t* RecordData(std::size_t chainIndex, int slot) const
    {
        return BlockData(Chain[chainIndex].Block) + BlockHeader + std::size_t(slot) * RecordSize;
    }
    std::uint8_t* MutableRecord(std::size_t chainIndex, int slot)
    {
        return BlockPtr(Chain[chainIndex].Block) + BlockHeader + std::size_t(slot) * RecordSize;
    }

    std::pair<std::size_t, int> Locate(int index);
    void InvalidateStarts(std::size_t from) { StartsValidFrom = std::min(StartsValidFrom, from); }
    void WriteBlockHeader(std::size_t chainIndex);
    void WriteNeighbourHeaders(std::size_t chainIndex);
    int AllocateBlock();
    void ReleaseBlock(int block);
    void MoveBlock(int from, int to);
    std::size_t NewBlockAfter(std::size_t chainIndex);

    TParadoxValue ReadValue(const std::uint8_t* record, int field) const;
    std::string StoredBlob(const TParadoxFieldDef& f, const TParadoxValue& v) const;
    void EncodeRecord(const TParadoxRecord& record, std::uint8_t* dst, const std::uint8_t* old);
    void FreeBlobs(const std::uint8_t* record, const std::uint8_t* keep);

    void Insert(int before, const std::vector<std::uint8_t>& bytes);
    void Remove(int index);
    void WriteCounts();
    void Commit();
    void Discard();
};

// PxRecoverJournal runs before the files are read, so an interrupted write is rolled back first
// and the images start from the restored bytes. The constructor takes the file lock before calling
// this.
void TPxTableData::Load()
{
    std::vector<std::string> paths{Path};
    if (HasMb)
        paths.push_back(MbPath);
    PxRecoverJournal(JournalPath, paths);
    Db.Assign(PxReadFile(Path));
    if (HasMb) {
        Mb.Assign(PxReadFile(MbPath));
        Blobs = std::make_unique<TPxBlobStore>(&Mb, MbPath);
    } else {
        Blobs = std::make_unique<TPxBlobStore>(nullptr, MbPath);
    }
    Parse();
    Blobs->Validate();
}

// Rebuilds all derived state from the Db image: header values, fields, names, chain, counts and
// the autoincrement. It raises on any value out of range. Load calls it, and so does Discard,
// after the originals are restored.
void TPxTableData::Parse()
{
    const std::uint8_t* d = Db.Data();
    const std::size_t size = Db.Size();
    // Every fixed header offset read before HeaderSize is checked lies below 0x58. The code page
    // and the second encryption word are read only after HeaderSize is known to cover them.
    if (size < 0x58)
        Damaged("soubor je příliš krátký");
    Version = d[HdrVersion];
    if (Version < 3 || Version > 12)
        throw EDBEngineError(PxText::UnknownVersion(Path, Version));
    const int fileType = d[HdrFileType];
    if (fileType != 0 && fileType != 2)
        Damaged("není to datový soubor tabulky");
    RecordSize = PxGet16(d + HdrRecordSize);
    HeaderSize = PxGet16(d + HdrHeaderSize);
    const int blockK = d[HdrBlockK];
    // The size byte counts kilobytes.
    if (blockK != 1 && blockK != 2 && blockK != 3 && blockK != 4 && blockK != 8 && blockK != 16 && blockK != 32)
        Damaged("velikost bloku");
    BlockSize = blockK * 1024;
    const int numFields = static_cast<std::int16_t>(PxGet16(d + HdrNumFields));
    // Field descriptors start here, two bytes each: a type code, then a size.
    const std::size_t base = Version >= 5 ? 0x78 : 0x58;
    if (numFields < 1 || numFields > 255)
        Damaged("počet polí");
    // The header must at least hold the descriptors. For example, version 5 with 3 fields needs
    // HeaderSize ≥ 0x78 + 6 = 126.
    if (HeaderSize < static_cast<int>(base + 2 * numFields) || static_cast<std::size_t>(HeaderSize) > size)
        Damaged("hlavička");
    if ((Version <= 4 ? PxGet32(d + HdrEncryption1) : PxGet32(d + HdrEncryption2)) != 0)
        throw EDBEngineError(PxText::Encrypted(Path));
    CodePage = Version >= 5 ? PxGet16(d + HdrCodePage) : 437;
    if (!PxCodePageKnown(CodePage))
        CodePage = 1250;

    Fields.clear();
    Offsets.clear();
    int offset = 0;
    // Alpha and Bytes fields need a nonzero size, and BCD fields a size of at most 32. Blob
    // descriptors must be at least 10; f.Size keeps the descriptor size less 10. Every other type
    // must match its fixed storage size.
    for (int i = 0; i < numFields; ++i) {
        const std::uint8_t code = d[base + 2 * i], sz = d[base + 2 * i + 1];
        if (!PxIsKnownType(code))
            Damaged("neznámý typ pole");
        TParadoxFieldDef f;
        f.Type = static_cast<TPxFieldType>(code);
        switch (f.Type) {
            case TPxFieldType::Alpha:
            case TPxFieldType::Bytes:
                f.Size = sz;
                if (sz == 0)
                    Damaged("velikost pole");
                break;
            case TPxFieldType::Bcd:
                f.Size = sz;
                if (sz > 32)
                    Damaged("velikost pole");
                break;
            default:
                if (PxIsBlobType(f.Type)) {
                    if (sz < 10)
                        Damaged("velikost pole");
                    f.Size = sz - 10;
                } else if (sz != f.StorageSize()) {
                    Damaged("velikost pole");
                }
        }
        Offsets.push_back(offset);
        offset += f.StorageSize();
        Fields.push_back(f);
    }
    // The fields' storage sizes must add up exactly to the header's record size.
    if (offset != RecordSize || RecordSize == 0)
        Damaged("délka záznamu");
    // Example: a 2 KB block with 30-byte records gives (2048 − 6) / 30 = 68 records per block.
    RecsPerBlock = (BlockSize - static_cast<int>(BlockHeader)) / RecordSize;
    if (RecsPerBlock < 1)
        Damaged("délka záznamu");

    // Field names follow the table name, whose length depends on the version; the field numbers that
    // follow the names confirm the reading.
    auto readNames = [&](std::size_t nameLength, std::vector<std::string>& names) -> std::size_t {
        // Reads one NUL-terminated name per field, starting past the descriptors, 4n + 4 more
        // bytes and the table-name area. It returns the position after the last name, or 0 when a
        // name is empty or runs past the header.
        names.clear();
        std::size_t pos = base + 6 * numFields + 4 + nameLength;
        for (int i = 0; i < numFields; ++i) {
            if (pos >= static_cast<std::size_t>(HeaderSize))
                return 0;
            const auto* end = static_cast<const std::uint8_t*>(std::memchr(d + pos, 0, HeaderSize - pos));
            if (!end || end == d + pos)
                return 0;
            names.push_back(
                PxDecodeText(CodePage, std::string_view(reinterpret_cast<const char*>(d + pos), end - (d + pos))));
            pos = end - d + 1;
        }
        return pos;
    };
    // Version 12 tries the 261-byte name area first; other versions try 79 first.
    const std::size_t primary = Version == 12 ? 261 : 79, other = Version == 12 ? 79 : 261;
    // For version 5 and above, 0x58 plus the 16-bit value at 0x66 is where the names must end.
    // Earlier versions have no such check, so this is 0.
    const std::size_t numbersAt = Version >= 5 ? 0x58 + std::size_t{PxGet16(d + 0x66)} : 0;
    std::vector<std::string> names;
    std::size_t end = readNames(primary, names);
    // The other length replaces the first reading only if it ends exactly at numbersAt. Otherwise
    // the first reading stands, provided it is not 0.
    if (Version >= 5 && end != numbersAt) {
        std::vector<std::string> alt;
        if (readNames(other, alt) == numbersAt)
            names = alt, end = numbersAt;
    }
    if (end == 0)
        Damaged("názvy polí");
    for (int i = 0; i < numFields; ++i)
        Fields[i].Name = names[i];

    FileBlocks = PxGet16(d + HdrFileBlocks);
    // The file must hold every block the header counts. Bytes beyond the last block are allowed.
    if (size < static_cast<std::size_t>(HeaderSize) + std::size_t(FileBlocks) * BlockSize)
        Damaged("soubor je zkrácený");
    const int numRecords = static_cast<int>(std::min<std::uint32_t>(PxGet32(d + HdrNumRecords), 0x7FFFFFFF));
    Chain.clear();
    std::vector<bool> seen(FileBlocks + 1);
    int block = PxGet16(d + HdrFirstBlock), prev = 0;
    Total = 0;
    // For each block: its previous pointer must equal the block just left, and its last-record
    // offset must be a multiple of RecordSize within range. seen stops cycles. Example with
    // RecordSize 30: offset 60 gives Count 3, offset −30 gives 0, and −15 is refused.
    while (block) {
        if (block > FileBlocks || seen[block])
            Damaged("řetězec bloků");
        seen[block] = true;
        const std::uint8_t* b = BlockData(block);
        const int add = static_cast<std::int16_t>(PxGet16(b + 4));
        if (PxGet16(b + 2) != prev || add < -RecordSize || add > (RecsPerBlock - 1) * RecordSize ||
            (add + RecordSize) % RecordSize != 0)
            Damaged("blok " + std::to_string(block));
        Chain.push_back({static_cast<std::uint16_t>(block), add / RecordSize + 1});
        Total += Chain.back().Count;
        prev = block;
        block = PxGet16(b);
    }
    // The header's last block must be where the chain ended. An empty chain skips this check.
    if (!Chain.empty() && Chain.back().Block != PxGet16(d + HdrLastBlock))
        Damaged("poslední blok");
    if (Total != numRecords)
        Damaged("počet záznamů nesouhlasí s bloky");
    // Every block the walk did not reach becomes unused.
    Unused.clear();
    for (int b = 1; b <= FileBlocks; ++b)
        if (!seen[b])
            Unused.insert(b);
    Starts.assign(Chain.size(), 0);
    StartsValidFrom = 0;

    Writable = true;
    NotWritableReason.clear();
    // Only file type 2 with no key fields and no .PX companion can be written. Any other table
    // keeps the primary-key reason.
    if (fileType != 2 || PxGet16(d + HdrKeyFields) != 0 || PxFileExists(SiblingFile(Path, ".PX"))) {
        Writable = false;
        NotWritableReason = PxText::HasPrimaryKey(Path);
    }
    // Starts from the header's counter, then rises to the largest stored value, so a new record
    // never gets a number already present.
    AutoIncLast = static_cast<std::int32_t>(PxGet32(d + HdrAutoInc));
    for (std::size_t f = 0; f < Fields.size(); ++f) {
        if (Fields[f].Type != TPxFieldType::AutoInc)
            continue;
        for (std::size_t c = 0; c < Chain.size(); ++c)
            for (int s = 0; s < Chain[c].Count; ++s) {
                const TParadoxValue v = PxDecodeField(Fields[f], RecordData(c, s) + Offsets[f], CodePage);
                if (!v.IsNull())
                    AutoIncLast = std::max<std::int64_t>(AutoIncLast, v.AsInteger());
            }
    }
}

// Maps a record index to its chain position and slot. It first refreshes the stale part of Starts,
// then finds the last block starting at or before index. Example with counts 3, 0, 2: Starts are
// 0, 3, 3, and index 3 lands in position 2, slot 0, skipping the empty block. Index must be
// between 0 and Total − 1.
std::pair<std::size_t, int> TPxTableData::Locate(int index)
{
    if (StartsValidFrom < Chain.size()) {
        Starts.resize(Chain.size());
        int start = StartsValidFrom == 0 ? 0 : Starts[StartsValidFrom - 1] + Chain[StartsValidFrom - 1].Count;
        for (std::size_t c = StartsValidFrom; c < Chain.size(); ++c) {
            Starts[c] = start;
            start += Chain[c].Count;
        }
    }
    StartsValidFrom = Chain.size();
    const auto it = std::upper_bound(Starts.begin(), Starts.end(), index);
    const std::size_t c = static_cast<std::size_t>(it - Starts.begin()) - 1;
    return {c, index - Starts[c]};
}

// All three words are written from Chain, so the pointers always follow chain order. An empty
// block gets (−1) * RecordSize, which Parse reads back as signed.
void TPxTableData::WriteBlockHeader(std::size_t c)
{
    std::uint8_t* b = Db.Modify(HeaderSize + std::size_t(Chain[c].Block - 1) * BlockSize, BlockHeader);
    PxPut16(b, c + 1 < Chain.size() ? Chain[c + 1].Block : 0);
    PxPut16(b + 2, c > 0 ? Chain[c - 1].Block : 0);
    PxPut16(b + 4, static_cast<std::uint16_t>((Chain[c].Count - 1) * RecordSize));
}

// Rewrites positions c − 1 through c + 1, because adding, removing or renumbering a block changes
// its neighbours' next and previous pointers.
void TPxTableData::WriteNeighbourHeaders(std::size_t c)
{
    for (std::size_t k = c == 0 ? 0 : c - 1; k <= c + 1 && k < Chain.size(); ++k)
        WriteBlockHeader(k);
}

// Takes the lowest unused block if there is one. Otherwise the file grows by one block, up to
// 0xFFFF since block numbers are 16-bit. The block is zeroed through BlockPtr, so the zeroing is
// kept for rollback as well.
int TPxTableData::AllocateBlock()
{
    int block;
    if (!Unused.empty()) {
        block = *Unused.begin();
        Unused.erase(Unused.begin());
    } else {
        if (FileBlocks >= 0xFFFF)
            throw EDBEngineError(PxText::TableFull(Path));
        block = ++FileBlocks;
        Db.Resize(HeaderSize + std::size_t(FileBlocks) * BlockSize);
    }
    std::memset(BlockPtr(block), 0, BlockSize);
    return block;
}

void TPxTableData::MoveBlock(int from, int to)
{
    // Copies the contents, then renames the chain entry and relinks its neighbours. If from is not
    // on the chain, only the copy happens.
    std::memcpy(BlockPtr(to), BlockData(from), BlockSize);
    for (std::size_t c = 0; c < Chain.size(); ++c) {
        if (Chain[c].Block == from) {
            Chain[c].Block = static_cast<std::uint16_t>(to);
            WriteNeighbourHeaders(c);
            return;
        }
    }
}

// Freed blocks do not stay as holes: the file's last block moves into the hole and the file shrinks,
// so the table keeps no free-block list.
void TPxTableData::ReleaseBlock(int block)
{
    // Example with FileBlocks 5: releasing 3 moves block 5 into 3, and the file ends at 4.
    // Releasing 5 just drops it. The loop ends only when Unused is empty, so holes left over from
    // Parse are compacted too.
    Unused.insert(block);
    while (!Unused.empty()) {
        const int last = FileBlocks;
        if (Unused.count(last)) {
            Unused.erase(last);
        } else {
            // hole is always below last, because it is the smallest unused block and last is not
            // unused.
            const int hole = *Unused.begin();
            Unused.erase(Unused.begin());
            MoveBlock(last, hole);
        }
        --FileBlocks;
    }
    Db.Resize(HeaderSize + std::size_t(FileBlocks) * BlockSize);
}

// Inserts an empty block after position c, or at position 0 when the chain is empty. It returns
// the block's chain position.
std::size_t TPxTableData::NewBlockAfter(std::size_t c)
{
    const int block = AllocateBlock();
    const std::size_t at = Chain.empty() ? 0 : c + 1;
    Chain.insert(Chain.begin() + at, TChainEntry{static_cast<std::uint16_t>(block), 0});
    InvalidateStarts(at);
    WriteNeighbourHeaders(at);
    return at;
}

// Appending goes to the end of the last block. A record placed at a block's start goes instead to
// the end of the previous block when that block has room, so no records need shifting.
void TPxTableData::Insert(int before, const std::vector<std::uint8_t>& bytes)
{
    std::size_t c;
    int s;
    if (Chain.empty()) {
        c = NewBlockAfter(0);
        s = 0;
    } else if (before == Total) {
        c = Chain.size() - 1;
        s = Chain[c].Count;
    } else {
        std::tie(c, s) = Locate(before);
        if (s == 0 && c > 0 && Chain[c - 1].Count < RecsPerBlock) {
            --c;
            s = Chain[c].Count;
        }
    }
    // Split example with 68 records per block: half is 34, so 34 records move to the new block. An
    // insert at slot 50 then goes to the new block at slot 16, while one at slot 34 stays in the
    // old block.
    if (Chain[c].Count == RecsPerBlock) {
        if (s == RecsPerBlock) {
            c = NewBlockAfter(c);
            s = 0;
        } else {
            // Split: the upper half of the full block moves to a new block after it.
            const int half = RecsPerBlock / 2;
            const std::size_t n = NewBlockAfter(c);
            const int moved = Chain[c].Count - half;
            std::memcpy(MutableRecord(n, 0), RecordData(c, half), std::size_t(moved) * RecordSize);
            std::memset(MutableRecord(c, half), 0, std::size_t(moved) * RecordSize);
            Chain[n].Count = moved;
            Chain[c].Count = half;
            if (s > half) {
                c = n;
                s -= half;
            }
        }
    }
    TChainEntry& e = Chain[c];
    std::uint8_t* first = MutableRecord(c, 0);
    // Shifts slots s to Count − 1 up by one. There is room, because a full block was split or left
    // above.
    std::memmove(first + std::size_t(s + 1) * RecordSize, first + std::size_t(s) * RecordSize,
                 std::size_t(e.Count - s) * RecordSize);
    std::memcpy(first + std::size_t(s) * RecordSize, bytes.data(), RecordSize);
    ++e.Count;
    ++Total;
    InvalidateStarts(c + 1);
    // Neighbours are rewritten because after a split both halves' counts changed, and the new
    // block's header still held 0.
    WriteNeighbourHeaders(c);
}

// Shifts the later records down and zeroes the freed last slot. A block left empty leaves the
// chain and is released.
void TPxTableData::Remove(int index)
{
    const auto [c, s] = Locate(index);
    TChainEntry& e = Chain[c];
    std::uint8_t* first = MutableRecord(c, 0);
    std::memmove(first + std::size_t(s) * RecordSize, first + std::size_t(s + 1) * RecordSize,
                 std::size_t(e.Count - s - 1) * RecordSize);
    std::memset(first + std::size_t(e.Count - 1) * RecordSize, 0, RecordSize);
    --e.Count;
    --Total;
    // The block's own start is unchanged; only later starts shift.
    InvalidateStarts(c + 1);
    if (e.Count > 0) {
        WriteBlockHeader(c);
        return;
    }
    const int block = e.Block;
    // The entry is erased before ReleaseBlock, so MoveBlock can only match and rename the block
    // that moves into the hole.
    Chain.erase(Chain.begin() + c);
    InvalidateStarts(c);
    // After the erase, positions c − 1 and c are adjacent. Rewriting around c − 1 (or around 0)
    // relinks them.
    if (!Chain.empty())
        WriteNeighbourHeaders(c == 0 ? 0 : c - 1);
    ReleaseBlock(block);
}

// Non-blob fields are decoded in place. Blob fields go through the store, and empty content reads
// as null. A graphic drops its 8-byte prefix and is damaged if shorter than 8 bytes.
TParadoxValue TPxTableData::ReadValue(const std::uint8_t* record, int field) const
{
    const TParadoxFieldDef& f = Fields[field];
    const std::uint8_t* p = record + Offsets[field];
    if (!PxIsBlobType(f.Type))
        return PxDecodeField(f, p, CodePage);
    std::string stored = Blobs->Read(p, f.Size);
    if (stored.empty())
        return {};
    switch (f.Type) {
        case TPxFieldType::Memo:
            return TParadoxValue::Text(PxDecodeText(CodePage, stored));
        case TPxFieldType::Graphic:
            if (stored.size() < 8)
                Damaged("obrázek v poli " + f.Name);
            return TParadoxValue::Bytes(stored.substr(8));
        default:
            return TParadoxValue::Bytes(std::move(stored));
    }
}

// A blob value as it is stored: memo text in the table's code page; a graphic behind an 8-byte prefix
// (zero, then the picture's length).
std::string TPxTableData::StoredBlob(const TParadoxFieldDef& f, const TParadoxValue& v) const
{
    // Null becomes empty content, which ReadValue reads back as null. A memo accepts any value as
    // a string; other blobs need bytes or text. Example: a 1000-byte picture is stored as 1008
    // bytes.
    if (v.IsNull())
        return {};
    if (f.Type == TPxFieldType::Memo)
        return PxEncodeText(CodePage, v.AsString());
    if (v.Kind() != TPxValueKind::Bytes && v.Kind() != TPxValueKind::Text)
        throw EDBEngineError(PxText::WrongType(f.Name, PxTypeName(f.Type)));
    std::string raw = v.AsString();
    if (f.Type != TPxFieldType::Graphic || raw.empty())
        return raw;
    std::string prefix(8, '\0');
    PxPut32(reinterpret_cast<std::uint8_t*>(prefix.data()) + 4, static_cast<std::uint32_t>(raw.size()));
    return prefix + raw;
}

// The record needs one value per field. The caller's value for an autoincrement field is not used:
// an update keeps the old stored bytes, and an insert takes the next number.
void TPxTableData::EncodeRecord(const TParadoxRecord& record, std::uint8_t* dst, const std::uint8_t* old)
{
    if (record.Count() != Fields.size())
        throw EDBEngineError(PxText::WrongFieldCount(Path));
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        const TParadoxFieldDef& f = Fields[i];
        const int size = f.StorageSize();
        std::uint8_t* p = dst + Offsets[i];
        if (f.Type == TPxFieldType::AutoInc) {
            if (old) {
                std::memcpy(p, old + Offsets[i], size);
            } else {
                if (AutoIncLast >= 2147483647)
                    throw EDBEngineError(PxText::AutoIncExhausted(Path, f.Name));
                PxEncodeField(f, TParadoxValue::Integer(static_cast<std::int32_t>(++AutoIncLast)), CodePage, p);
                // The header counter is written at once through Modify, so a rollback restores it,
                // and Parse then recomputes AutoIncLast.
                PxPut32(Db.Modify(HdrAutoInc, 4), static_cast<std::uint32_t>(AutoIncLast));
            }
        } else if (!PxIsBlobType(f.Type)) {
            PxEncodeField(f, record[i], CodePage, p);
        }
    }
    // Blobs last, once every other value is known to fit; an unchanged blob keeps its place.
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        const TParadoxFieldDef& f = Fields[i];
        if (!PxIsBlobType(f.Type))
            continue;
        const std::string stored = StoredBlob(f, record[i]);
        // When the old blob's content equals the new one, the old reference bytes are copied, so
        // no new blob is written.
        if (old && Blobs->Read(old + Offsets[i], f.Size) == stored)
            std::memcpy(dst + Offsets[i], old + Offsets[i], f.StorageSize());
        else
            Blobs->Write(dst + Offsets[i], f.Size, stored);
    }
}

// Frees each blob of record whose reference bytes differ from keep's. With keep null, every blob
// is freed.
void TPxTableData::FreeBlobs(const std::uint8_t* record, const std::uint8_t* keep)
{
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        const TParadoxFieldDef& f = Fields[i];
        if (!PxIsBlobType(f.Type))
            continue;
        if (keep && std::memcmp(record + Offsets[i], keep + Offsets[i], f.StorageSize()) == 0)
            continue;
        Blobs->Free(record + Offsets[i], f.Size);
    }
}

void TPxTableData::WriteCounts()
{
    // Modify keeps the header's originals before the counts are rewritten from memory. The
    // max-block count is set equal to the file's blocks.
    std::uint8_t* h = Db.Modify(0, 0x58);
    PxPut32(h + HdrNumRecords, static_cast<std::uint32_t>(Total));
    PxPut16(h + HdrBlocksInUse, static_cast<std::uint32_t>(Chain.size()));
    PxPut16(h + HdrFileBlocks, static_cast<std::uint32_t>(FileBlocks));
    PxPut16(h + HdrMaxBlocks, static_cast<std::uint32_t>(FileBlocks));
    PxPut16(h + HdrFirstBlock, Chain.empty() ? 0 : Chain.front().Block);
    PxPut16(h + HdrLastBlock, Chain.empty() ? 0 : Chain.back().Block);
    PxPut16(h + HdrFirstFree, 0);
}

void TPxTableData::Commit()
{
    // A commit with no changed bytes writes nothing, not even the header counts.
    if (!Db.Changed() && !Mb.Changed())
        return;
    WriteCounts();
    std::vector<TPxJournalTarget> targets{{Path, &Db}};
    if (HasMb)
        targets.push_back({MbPath, &Mb});
    PxCommit(JournalPath, targets);
    // Accept runs only after PxCommit succeeds. If PxCommit raises, the originals are still kept,
    // and the caller can Discard.
    Db.Accept();
    Mb.Accept();
}

void TPxTableData::Discard()
{
    // Parse must follow the restore, so the chain, counts, Starts and AutoIncLast match the
    // restored bytes.
    Db.Discard();
    Mb.Discard();
    Parse();
}

namespace {

std::map<std::string, std::weak_ptr<TPxTableData>>& Registry()
{
    // Maps each normalised path to its shared data, so one file opened twice in this process has
    // one image. The entries are weak, and the destructor erases them.
    static std::map<std::string, std::weak_ptr<TPxTableData>> registry;
    return registry;
}

std::string RegistryKey(const std::string& path)
{
    std::error_code ec;
    // weakly_canonical resolves ".", ".." and links of the parts that exist. If it fails, the
    // absolute path is used.
    std::filesystem::path p = std::filesystem::weakly_canonical(PxPath(path), ec);
    if (ec)
        p = std::filesystem::absolute(PxPath(path), ec);
    std::string key = PxPathString(p);
#ifdef _WIN32
    // On Windows, file names compare without case, so the key is folded.
    key = FoldCase(key);
#endif
    return key;
}

} // namespace

TParadoxTable::TParadoxTable(const std::string& path, TMode mode, bool exclusive)
    : readOnly_(mode == TMode::ReadOnly), exclusive_(exclusive)
{
    if (!PxFileExists(path))
        throw EDBEngineError(PxText::Missing(path));
    const std::string key = RegistryKey(path);
    auto& registry = Registry();
    if (auto it = registry.find(key); it != registry.end())
        data_ = it->second.lock();
    // An existing open is refused when it is exclusive, or when this open wants exclusivity while
    // other handles exist. A writable open upgrades the shared process lock.
    if (data_) {
        if (data_->Exclusive || (exclusive && data_->Handles > 0))
            throw EDBEngineError(PxText::InUseInThisProgram(path));
        if (!readOnly_)
            data_->Lock->Upgrade();
    } else {
        auto data = std::make_shared<TPxTableData>();
        data->Path = path;
        data->Key = key;
        data->JournalPath = path + "-journal";
        // Before the journal is looked at: a journal may belong to a write another process is making.
        data->Lock =
            std::make_unique<TPxFileLock>(path, readOnly_ ? TPxFileLock::TKind::Shared : TPxFileLock::TKind::Exclusive);
        bool hasBlobFields = false;
        data->MbPath = SiblingFile(path, ".MB");
        data->HasMb = PxFileExists(data->MbPath);
        // If Load or the checks below raise, the data is never registered, and its lock goes with
        // it.
        data->Load();
        for (const auto& f : data->Fields)
            hasBlobFields = hasBlobFields || PxIsBlobType(f.Type);
        if (hasBlobFields && !data->HasMb)
            throw EDBEngineError(PxText::MissingBlobFile(path, PxPathString(PxPath(data->MbPath).filename())));
        registry[key] = data;
        data_ = std::move(data);
    }
    ++data_->Handles;
    data_->Exclusive = data_->Exclusive || exclusive;
}

TParadoxTable::~TParadoxTable()
{
    // An update group still open here was not finished by its owner: its changes are dropped. Restoring
    // the kept originals cannot fail short of running out of memory.
    try {
        CancelUpdate();
    } catch (...) {}
    // Exclusive is cleared only by the handle that asked for it.
    --data_->Handles;
    if (exclusive_)
        data_->Exclusive = false;
    if (data_->Handles == 0)
        Registry().erase(data_->Key);
}

const std::string& TParadoxTable::FileName() const
{
    return data_->Path;
}
int TParadoxTable::Level() const
{
    return LevelOfVersion(data_->Version);
}
int TParadoxTable::CodePage() const
{
    return data_->CodePage;
}
const std::vector<TParadoxFieldDef>& TParadoxTable::Fields() const
{
    return data_->Fields;
}
int TParadoxTable::RecordCount() const
{
    return data_->Total;
}
std::uint64_t TParadoxTable::ChangeCount() const
{
    return data_->ChangeCount;
}

// Names are compared with ASCII case folded. The first match wins, and −1 means no field has that
// name.
int TParadoxTable::FieldIndex(const std::string& name) const
{
    const std::string folded = FoldCase(name);
    for (std::size_t i = 0; i < data_->Fields.size(); ++i)
        if (FoldCase(data_->Fields[i].Name) == folded)
            return static_cast<int>(i);
    return -1;
}

// The message reports the 1-based number, so index 4 is reported as record 5.
static void CheckIndex(const TPxTableData& d, int index, int limit)
{
    if (index < 0 || index >= limit)
        throw EDBEngineError(PxText::NoSuchRecord(index + 1, d.Path));
}

TParadoxRecord TParadoxTable::ReadRecord(int index) const
{
    CheckIndex(*data_, index, data_->Total);
    const auto [c, s] = data_->Locate(index);
    const std::uint8_t* p = data_->RecordData(c, s);
    TParadoxRecord r(data_->Fields.size());
    for (std::size_t i = 0; i < data_->Fields.size(); ++i)
        r[i] = data_->ReadValue(p, static_cast<int>(i));
    return r;
}

TParadoxValue TParadoxTable::ReadField(int index, int field) const
{
    CheckIndex(*data_, index, data_->Total);
    CheckIndex(*data_, field, FieldCount());
    const auto [c, s] = data_->Locate(index);
    return data_->ReadValue(data_->RecordData(c, s), field);
}

double TParadoxTable::ReadFloat(int index, int field) const
{
    CheckIndex(*data_, index, data_->Total);
    CheckIndex(*data_, field, FieldCount());
    const auto [c, s] = data_->Locate(index);
    // Decodes straight from the record bytes, without building a TParadoxValue.
    return PxDecodeFloat(data_->Fields[field], data_->RecordData(c, s) + data_->Offsets[field]);
}

void TParadoxTable::CheckWritable() const
{
    // A handle opened read-only, or a table Parse marked not writable, refuses any change.
    if (readOnly_)
        throw EDBEngineError(PxText::OpenReadOnly(data_->Path));
    if (!data_->Writable)
        throw EDBEngineError(data_->NotWritableReason);
}

// Runs one change; a failing change, or a failing write, leaves memory and files as they were before
// the current group of changes.
template <class F>
static void Mutate(TPxTableData& d, F change)
{
    // Any exception, from the change or from its commit, restores every change since the last
    // commit. Inside a group, that includes earlier changes of the group from every handle sharing
    // the data.
    try {
        change();
        ++d.ChangeCount;
        if (d.UpdateDepth == 0)
            d.Commit();
    } catch (...) {
        d.Discard();
        ++d.ChangeCount;
        throw;
    }
}

int TParadoxTable::Insert(int before, const TParadoxRecord& record)
{
    CheckWritable();
    // before may equal Total, which appends.
    CheckIndex(*data_, before, data_->Total + 1);
    if (data_->Total >= 0x7FFFFFFE)
        throw EDBEngineError(PxText::TableFull(data_->Path));
    Mutate(*data_, [&] {
        // The record is fully encoded into a separate buffer first; the block takes it only in
        // Insert.
        std::vector<std::uint8_t> bytes(data_->RecordSize);
        data_->EncodeRecord(record, bytes.data(), nullptr);
        data_->Insert(before, bytes);
    });
    return before;
}

void TParadoxTable::Update(int index, const TParadoxRecord& record)
{
    CheckWritable();
    CheckIndex(*data_, index, data_->Total);
    Mutate(*data_, [&] {
        const auto [c, s] = data_->Locate(index);
        const std::vector<std::uint8_t> old(data_->RecordData(c, s), data_->RecordData(c, s) + data_->RecordSize);
        std::vector<std::uint8_t> bytes(data_->RecordSize);
        data_->EncodeRecord(record, bytes.data(), old.data());
        // A byte-identical result returns before the record's block is modified.
        if (bytes == old)
            return;
        // Blobs that the new bytes do not carry over are freed before the record is overwritten.
        data_->FreeBlobs(old.data(), bytes.data());
        std::memcpy(data_->MutableRecord(c, s), bytes.data(), data_->RecordSize);
    });
}

void TParadoxTable::Delete(int index)
{
    CheckWritable();
    CheckIndex(*data_, index, data_->Total);
    Mutate(*data_, [&] {
        const auto [c, s] = data_->Locate(index);
        // Blobs are freed while the record's bytes are still at (c, s), before Remove shifts them.
        data_->FreeBlobs(data_->RecordData(c, s), nullptr);
        data_->Remove(index);
    });
}

void TParadoxTable::BeginUpdate()
{
    // The handle's own depth and the shared depth both rise, so a group stays open until every
    // handle's groups are ended.
    CheckWritable();
    ++updateDepth_;
    ++data_->UpdateDepth;
}

void TParadoxTable::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (updateDepth_ == 0)
        return;
    --updateDepth_;
    // The commit happens only when the shared depth reaches zero. On failure the changes are
    // discarded and the error re-raised, as in Mutate.
    if (--data_->UpdateDepth == 0) {
        try {
            data_->Commit();
        } catch (...) {
            data_->Discard();
            ++data_->ChangeCount;
            throw;
        }
    }
}

void TParadoxTable::CancelUpdate()
{
    if (updateDepth_ == 0)
        return;
    // Removes this handle's whole nesting at once. The Discard drops all uncommitted changes,
    // including those of other handles' open groups.
    data_->UpdateDepth -= updateDepth_;
    updateDepth_ = 0;
    data_->Discard();
    ++data_->ChangeCount;
}
