// A table file held in memory and the rollback journal that makes writing it crash-safe.
#include "platform/paradox/paradox_image.h"

#include "platform/paradox/paradox_bytes.h"
#include "platform/paradox/paradox_file.h"
#include "platform/paradox/paradox_texts.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <cstring>
#include <memory>

void TPxImage::Assign(std::vector<std::uint8_t> bytes)
{
    bytes_ = std::move(bytes);
    originalSize_ = bytes_.size();
    originalHash_ = PxContentHash(bytes_.data(), bytes_.size());
    pieces_.clear();
}

void TPxImage::Keep(std::size_t piece)
{
    if (pieces_.count(piece))
        return;
    const std::size_t begin = piece * PieceSize;
    std::vector<std::uint8_t> original;
    if (begin < originalSize_) {
        const std::size_t end = std::min(begin + PieceSize, std::min(originalSize_, bytes_.size()));
        if (end > begin)
            original.assign(bytes_.begin() + begin, bytes_.begin() + end);
    }
    pieces_.emplace(piece, std::move(original));
}

std::uint8_t* TPxImage::Modify(std::size_t offset, std::size_t size)
{
    if (offset + size > bytes_.size())
        throw EDBEngineError(PxText::WriteOutsideFile);
    if (size) {
        for (std::size_t p = offset / PieceSize; p <= (offset + size - 1) / PieceSize; ++p)
            Keep(p);
    }
    return bytes_.data() + offset;
}

void TPxImage::Resize(std::size_t size)
{
    if (size == bytes_.size())
        return;
    const std::size_t from = std::min(size, bytes_.size());
    const std::size_t to = std::max(size, bytes_.size());
    // Pieces of the original that are cut off, or re-grown over, must be kept before they change.
    for (std::size_t p = from / PieceSize; p * PieceSize < to; ++p)
        Keep(p);
    bytes_.resize(size, 0);
}

void TPxImage::Discard()
{
    // Pieces hold at most the original bytes present when they were kept; restore the size first.
    std::vector<std::uint8_t> restored = std::move(bytes_);
    restored.resize(originalSize_, 0);
    for (const auto& [piece, original] : pieces_)
        if (!original.empty())
            std::memcpy(restored.data() + piece * PieceSize, original.data(), original.size());
    bytes_ = std::move(restored);
    pieces_.clear();
}

void TPxImage::Accept()
{
    // Every piece whose bytes differ from the original's is kept, so only kept pieces change the sum.
    for (const auto& [piece, original] : pieces_) {
        if (!original.empty())
            originalHash_ -= PxPieceHash(piece, original.data(), original.size());
        const std::size_t begin = piece * PieceSize;
        if (begin < bytes_.size())
            originalHash_ += PxPieceHash(piece, bytes_.data() + begin, std::min(PieceSize, bytes_.size() - begin));
    }
    originalSize_ = bytes_.size();
    pieces_.clear();
}

namespace {

// Version 1 journals (older builds) lack the content hash of each file.
constexpr char JournalMagic1[8] = {'K', 'S', 'M', 'J', 'R', 'N', 'L', '1'};
constexpr char JournalMagic[8] = {'K', 'S', 'M', 'J', 'R', 'N', 'L', '2'};

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Put64(std::vector<std::uint8_t>& out, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint64_t Get64(const std::uint8_t* p)
{
    return PxGet32(p) | (static_cast<std::uint64_t>(PxGet32(p + 4)) << 32);
}

std::uint64_t Rotl(std::uint64_t v, int r)
{
    return (v << r) | (v >> (64 - r));
}

// The table as the journal would put it back must still be a table: this catches what a stale or foreign
// journal of an older build (no content hash) would do, and any journal claiming a size no commit writes.
bool SoundDb(const std::vector<std::uint8_t>& b)
{
    if (b.size() < 0x58)
        return false;
    const std::size_t headerSize = PxGet16(&b[0x02]), blockK = b[0x05], blocks = PxGet16(&b[0x0C]);
    if (blockK != 1 && blockK != 2 && blockK != 3 && blockK != 4 && blockK != 8 && blockK != 16 && blockK != 32)
        return false;
    return headerSize >= 0x58 && b.size() >= headerSize + blocks * blockK * 1024;
}

bool SoundMb(const std::vector<std::uint8_t>& b)
{
    return b.size() >= 4096 && b.size() % 4096 == 0;
}

// Journal: magic, file count, original size and content hash per file, entries (file, offset, length,
// bytes), CRC-32.
std::vector<std::uint8_t> BuildJournal(const std::vector<TPxJournalTarget>& targets)
{
    std::vector<std::uint8_t> j(JournalMagic, JournalMagic + 8);
    Put32(j, static_cast<std::uint32_t>(targets.size()));
    for (const auto& t : targets) {
        Put64(j, t.Image->OriginalSize());
        Put64(j, t.Image->OriginalHash());
    }
    for (std::size_t f = 0; f < targets.size(); ++f) {
        for (const auto& [piece, original] : targets[f].Image->Originals()) {
            if (original.empty())
                continue;
            j.push_back(static_cast<std::uint8_t>(f));
            Put64(j, piece * TPxImage::PieceSize);
            Put32(j, static_cast<std::uint32_t>(original.size()));
            j.insert(j.end(), original.begin(), original.end());
        }
    }
    Put32(j, Crc32(j.data(), j.size()));
    return j;
}

void WriteChanges(const TPxJournalTarget& t, TPxFile& file)
{
    const std::size_t size = t.Image->Size();
    for (const auto& [piece, original] : t.Image->Originals()) {
        const std::size_t begin = piece * TPxImage::PieceSize;
        if (begin >= size)
            continue;
        file.WriteAt(begin, t.Image->Data() + begin, std::min(TPxImage::PieceSize, size - begin));
    }
    if (size != t.Image->OriginalSize())
        file.SetSize(size);
    file.Sync();
}

} // namespace

std::uint32_t PxJournalChecksum(const std::uint8_t* data, std::size_t size)
{
    return Crc32(data, size);
}

std::uint64_t PxPieceHash(std::size_t piece, const std::uint8_t* data, std::size_t size)
{
    constexpr std::uint64_t P1 = 0x9E3779B185EBCA87ull, P2 = 0xC2B2AE3D27D4EB4Full, P3 = 0x165667B19E3779F9ull;
    std::uint64_t h = (static_cast<std::uint64_t>(piece) + 1) * P1 ^ static_cast<std::uint64_t>(size) * P3;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8)
        h = Rotl(h + (PxGet32(data + i) | static_cast<std::uint64_t>(PxGet32(data + i + 4)) << 32) * P2, 31) * P1;
    std::uint64_t tail = 0;
    for (std::size_t k = 0; i + k < size; ++k)
        tail |= static_cast<std::uint64_t>(data[i + k]) << (8 * k);
    h = Rotl(h + tail * P2, 31) * P1;
    h ^= h >> 33;
    h *= P2;
    h ^= h >> 29;
    h *= P3;
    return h ^ (h >> 32);
}

std::uint64_t PxContentHash(const std::uint8_t* data, std::size_t size)
{
    std::uint64_t sum = 0;
    for (std::size_t begin = 0, piece = 0; begin < size; begin += TPxImage::PieceSize, ++piece)
        sum += PxPieceHash(piece, data + begin, std::min(TPxImage::PieceSize, size - begin));
    return sum;
}

bool PxRecoverJournal(const std::string& journalPath, const std::vector<std::string>& paths)
{
    if (!PxFileExists(journalPath))
        return false;
    const auto damaged = [&] { return EDBEngineError(PxText::JournalDamaged(journalPath)); };
    std::error_code ec;
    if (std::filesystem::file_size(PxPath(journalPath), ec) > PxMaxFileSize && !ec)
        throw damaged();
    const std::vector<std::uint8_t> j = PxReadFile(journalPath);
    if (j.size() < 16 ||
        (std::memcmp(j.data(), JournalMagic, 8) != 0 && std::memcmp(j.data(), JournalMagic1, 8) != 0) ||
        Crc32(j.data(), j.size() - 4) != PxGet32(j.data() + j.size() - 4)) {
        // Torn while it was being written: the table files were not touched yet.
        PxRemoveFile(journalPath);
        return false;
    }
    // Whole and ours, so it must describe exactly what a commit writes, to this table; anything else is
    // refused before a single byte of a table changes.
    const bool hashed = std::memcmp(j.data(), JournalMagic, 8) == 0;
    const std::size_t perFile = hashed ? 16 : 8;
    const std::size_t files = PxGet32(j.data() + 8);
    if (files != paths.size() || files == 0 || (j.size() - 16) / perFile < files)
        throw damaged();
    struct TEntry {
        std::size_t File, At;
        std::uint64_t Offset;
        std::uint32_t Length;
    };
    std::vector<std::uint64_t> originalSize(files), originalHash(files), currentSize(files);
    std::vector<bool> exists(files);
    for (std::size_t f = 0; f < files; ++f) {
        originalSize[f] = Get64(&j[12 + perFile * f]);
        if (hashed)
            originalHash[f] = Get64(&j[12 + perFile * f + 8]);
        exists[f] = PxFileExists(paths[f]);
        currentSize[f] = exists[f] ? std::filesystem::file_size(PxPath(paths[f]), ec) : 0;
        if (ec || originalSize[f] > PxMaxFileSize || currentSize[f] > PxMaxFileSize)
            throw damaged();
    }
    std::vector<TEntry> entries;
    std::size_t pos = 12 + perFile * files;
    const std::size_t end = j.size() - 4;
    while (pos < end) {
        if (end - pos < 13)
            throw damaged();
        TEntry e{j[pos], pos + 13, Get64(&j[pos + 1]), PxGet32(&j[pos + 9])};
        if (e.File >= files || !exists[e.File] || e.Length == 0 || e.Length > TPxImage::PieceSize ||
            e.Offset % TPxImage::PieceSize != 0 || e.Offset + e.Length > originalSize[e.File] || e.Length > end - e.At)
            throw damaged();
        entries.push_back(e);
        pos = e.At + e.Length;
    }
    // A file grows back to its original size only over bytes the journal holds.
    for (std::size_t f = 0; f < files; ++f) {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
        for (const TEntry& e : entries)
            if (e.File == f)
                ranges.emplace_back(e.Offset, e.Offset + e.Length);
        std::sort(ranges.begin(), ranges.end());
        std::uint64_t covered = currentSize[f];
        for (const auto& [from, to] : ranges)
            if (from <= covered)
                covered = std::max(covered, to);
        if (covered < originalSize[f])
            throw damaged();
    }
    // Put the files back in memory first: the result must be the table the journal was written for.
    bool untouched = true;
    for (std::size_t f = 0; f < files; ++f) {
        const std::vector<std::uint8_t> current = exists[f] ? PxReadFile(paths[f]) : std::vector<std::uint8_t>{};
        std::vector<std::uint8_t> restored = current;
        restored.resize(static_cast<std::size_t>(originalSize[f]), 0);
        for (const TEntry& e : entries)
            if (e.File == f)
                std::memcpy(restored.data() + e.Offset, &j[e.At], e.Length);
        if (hashed && PxContentHash(restored.data(), restored.size()) != originalHash[f])
            throw damaged();
        if (!(f == 0 ? SoundDb(restored) : SoundMb(restored)))
            throw damaged();
        untouched = untouched && exists[f] && restored == current;
    }
    // The write never reached the files (it was refused, or cut off before): only the journal goes, so a
    // table that cannot be written to (read-only) still opens.
    if (untouched) {
        PxRemoveFile(journalPath);
        PxSyncFolderOf(journalPath);
        return false;
    }
    std::vector<std::unique_ptr<TPxFile>> out;
    for (std::size_t f = 0; f < files; ++f)
        out.push_back(exists[f] ? std::make_unique<TPxFile>(paths[f], TPxFile::TMode::OpenExisting) : nullptr);
    for (const TEntry& e : entries)
        out[e.File]->WriteAt(e.Offset, &j[e.At], e.Length);
    for (std::size_t f = 0; f < files; ++f) {
        if (!out[f])
            continue;
        out[f]->SetSize(originalSize[f]);
        out[f]->Sync();
        out[f]->Close();
    }
    PxRemoveFile(journalPath);
    PxSyncFolderOf(journalPath);
    return true;
}

void PxWriteJournal(const std::string& journalPath, const std::vector<TPxJournalTarget>& targets)
{
    const std::vector<std::uint8_t> journal = BuildJournal(targets);
    TPxFile j(journalPath, TPxFile::TMode::CreateNew);
    try {
        j.WriteAt(0, journal.data(), journal.size());
        j.Sync();
        j.Close();
    } catch (...) {
        try {
            j.Close();
        } catch (...) {}
        try {
            PxRemoveFile(journalPath);
        } catch (...) {}
        throw;
    }
    PxSyncFolderOf(journalPath);
}

void PxCommit(const std::string& journalPath, const std::vector<TPxJournalTarget>& targets)
{
    // Every file that changes is opened for writing before the journal is written: one that refuses (a
    // read-only table, a file another program holds) fails the commit with nothing left behind.
    std::vector<std::unique_ptr<TPxFile>> files;
    for (const auto& t : targets)
        files.push_back(t.Image->Changed() ? std::make_unique<TPxFile>(t.Path, TPxFile::TMode::OpenExisting) : nullptr);
    PxWriteJournal(journalPath, targets);
    try {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (!files[i])
                continue;
            WriteChanges(targets[i], *files[i]);
            files[i]->Close();
        }
    } catch (...) {
        // Put the originals back now; if even that fails the journal stays and the next open repairs.
        files.clear();
        std::vector<std::string> paths;
        for (const auto& t : targets)
            paths.push_back(t.Path);
        try {
            PxRecoverJournal(journalPath, paths);
        } catch (...) {}
        throw;
    }
    PxRemoveFile(journalPath);
    PxSyncFolderOf(journalPath);
}
