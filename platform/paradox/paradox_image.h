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
    // PxContentHash of the original bytes, kept up to date at the cost of the changed pieces only.
    std::uint64_t OriginalHash() const { return originalHash_; }
    void Discard();
    void Accept();

    static constexpr std::size_t PieceSize = 512;

private:
    void Keep(std::size_t piece);
    std::vector<std::uint8_t> bytes_;
    std::size_t originalSize_ = 0;
    std::uint64_t originalHash_ = 0;
    std::map<std::size_t, std::vector<std::uint8_t>> pieces_;
};

// One journalled change of a table: its .DB and, if it has one, its .MB file.
struct TPxJournalTarget {
    std::string Path;
    TPxImage* Image;
};

// The journal's closing checksum (CRC-32) over its other bytes.
std::uint32_t PxJournalChecksum(const std::uint8_t* data, std::size_t size);
// A file's contents as the sum of a hash of each piece and its number, so that a change of some pieces
// updates it without reading the rest. The journal records it to recognise the file it belongs to.
std::uint64_t PxPieceHash(std::size_t piece, const std::uint8_t* data, std::size_t size);
std::uint64_t PxContentHash(const std::uint8_t* data, std::size_t size);
// The first step of a commit: the originals of every changed piece, written and synced.
void PxWriteJournal(const std::string& journalPath, const std::vector<TPxJournalTarget>& targets);
// Writes the changed pieces crash-safely: originals into the journal (synced), then the new bytes in place
// (synced), then the journal is removed. On failure the originals are put back and the error re-raised.
void PxCommit(const std::string& journalPath, const std::vector<TPxJournalTarget>& targets);
// Puts back the originals of an interrupted write; a journal that was not completely written is removed.
// Returns true when it rolled something back. `paths` are the table's .DB, then its .MB if it has one.
// The files are put back only when the result is the very table the journal was written for (the
// journal records each file's size and content hash from before the write) and a sound one (a .DB at
// least as long as its header and blocks say, a .MB of whole blocks); otherwise the journal is refused
// as damaged and nothing is written. Journals of older builds carry no content hash and are checked for
// soundness only.
bool PxRecoverJournal(const std::string& journalPath, const std::vector<std::string>& paths);
