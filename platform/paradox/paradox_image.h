// A table file held in memory, with the original bytes of every changed piece kept until the change is
// written (rollback journal) or thrown away.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TPxImage {
public:
    void Assign(std::vector<std::uint8_t> bytes);
    std::size_t Size() const { return bytes_.size(); }
    const std::uint8_t* Data() const { return bytes_.data(); }
    // Bytes about to change: their originals are kept first.
    std::uint8_t* Modify(std::size_t offset, std::size_t size);
    void Resize(std::size_t size);

    bool Changed() const { return !pieces_.empty() || bytes_.size() != originalSize_; }
    std::size_t OriginalSize() const { return originalSize_; }
    // Changed pieces: offset -> original bytes (empty for pieces past the original end).
    const std::map<std::size_t, std::vector<std::uint8_t>>& Originals() const { return pieces_; }
    void Discard();
    void Accept();

    static constexpr std::size_t PieceSize = 512;

private:
    void Keep(std::size_t piece);
    std::vector<std::uint8_t> bytes_;
    std::size_t originalSize_ = 0;
    std::map<std::size_t, std::vector<std::uint8_t>> pieces_;
};

// One journalled change of a table: its .DB and, if it has one, its .MB file.
struct TPxJournalTarget {
    std::string Path;
    TPxImage* Image;
};

// The journal's closing checksum (CRC-32) over its other bytes.
std::uint32_t PxJournalChecksum(const std::uint8_t* data, std::size_t size);
// The first step of a commit: the originals of every changed piece, written and synced.
void PxWriteJournal(const std::string& journalPath, const std::vector<TPxJournalTarget>& targets);
// Writes the changed pieces crash-safely: originals into the journal (synced), then the new bytes in place
// (synced), then the journal is removed. On failure the originals are put back and the error re-raised.
void PxCommit(const std::string& journalPath, const std::vector<TPxJournalTarget>& targets);
// Puts back the originals of an interrupted write; a journal that was not completely written is removed.
// Returns true when it rolled something back.
bool PxRecoverJournal(const std::string& journalPath, const std::vector<std::string>& paths);
