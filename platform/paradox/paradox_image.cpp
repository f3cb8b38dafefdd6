// A table file held in memory and the rollback journal that makes writing it crash-safe.
#include "paradox/paradox_image.h"

#include "paradox/paradox_bytes.h"
#include "paradox/paradox_file.h"
#include "rtl/exceptions.h"

#include <cstring>
#include <memory>

void TPxImage::Assign(std::vector<std::uint8_t> bytes)
{
    bytes_ = std::move(bytes);
    originalSize_ = bytes_.size();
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
        throw EDBEngineError("Vnitřní chyba: zápis mimo soubor tabulky.");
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
    originalSize_ = bytes_.size();
    pieces_.clear();
}

namespace {

constexpr char JournalMagic[8] = {'K', 'S', 'M', 'J', 'R', 'N', 'L', '1'};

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

// Journal: magic, file count, original size per file, entries (file, offset, length, bytes), CRC-32.
std::vector<std::uint8_t> BuildJournal(const std::vector<TPxJournalTarget>& targets)
{
    std::vector<std::uint8_t> j(JournalMagic, JournalMagic + 8);
    Put32(j, static_cast<std::uint32_t>(targets.size()));
    for (const auto& t : targets)
        Put64(j, t.Image->OriginalSize());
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

void WriteChanges(const TPxJournalTarget& t)
{
    if (!t.Image->Changed())
        return;
    TPxFile file(t.Path, TPxFile::TMode::OpenExisting);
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
    file.Close();
}

} // namespace

bool PxRecoverJournal(const std::string& journalPath, const std::vector<std::string>& paths)
{
    if (!PxFileExists(journalPath))
        return false;
    const std::vector<std::uint8_t> j = PxReadFile(journalPath);
    bool valid = j.size() >= 16 && std::memcmp(j.data(), JournalMagic, 8) == 0 &&
                 Crc32(j.data(), j.size() - 4) == PxGet32(j.data() + j.size() - 4);
    std::size_t files = valid ? PxGet32(j.data() + 8) : 0;
    valid = valid && files == paths.size() && j.size() >= 16 + 8 * files;
    if (!valid) {
        // Torn while it was being written: the table files were not touched yet.
        PxRemoveFile(journalPath);
        return false;
    }
    std::vector<std::unique_ptr<TPxFile>> out;
    for (const auto& p : paths)
        out.push_back(PxFileExists(p) ? std::make_unique<TPxFile>(p, TPxFile::TMode::OpenExisting) : nullptr);
    std::size_t pos = 12 + 8 * files;
    const std::size_t end = j.size() - 4;
    while (pos < end) {
        if (pos + 13 > end)
            throw EDBEngineError("Žurnál " + journalPath + " je poškozený.");
        const std::size_t f = j[pos];
        const std::uint64_t offset = Get64(&j[pos + 1]);
        const std::uint32_t len = PxGet32(&j[pos + 9]);
        pos += 13;
        if (f >= files || pos + len > end || !out[f])
            throw EDBEngineError("Žurnál " + journalPath + " je poškozený.");
        out[f]->WriteAt(offset, &j[pos], len);
        pos += len;
    }
    for (std::size_t f = 0; f < files; ++f) {
        if (!out[f])
            continue;
        out[f]->SetSize(Get64(&j[12 + 8 * f]));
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
        try { j.Close(); } catch (...) {}
        try { PxRemoveFile(journalPath); } catch (...) {}
        throw;
    }
    PxSyncFolderOf(journalPath);
}

void PxCommit(const std::string& journalPath, const std::vector<TPxJournalTarget>& targets)
{
    PxWriteJournal(journalPath, targets);
    try {
        for (const auto& t : targets)
            WriteChanges(t);
    } catch (...) {
        // Put the originals back now; if even that fails the journal stays and the next open repairs.
        std::vector<std::string> paths;
        for (const auto& t : targets)
            paths.push_back(t.Path);
        try { PxRecoverJournal(journalPath, paths); } catch (...) {}
        throw;
    }
    PxRemoveFile(journalPath);
    PxSyncFolderOf(journalPath);
}
