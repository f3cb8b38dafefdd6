// The .MB blob file of a table: blob values whose bytes do not fit the leader kept in the record.
#pragma once

#include "platform/paradox/paradox_image.h"

#include <cstdint>
#include <string>
#include <string_view>

class TPxBlobStore {
public:
    // `image` is null for a table without a blob file; then only leader-sized blobs can exist.
    TPxBlobStore(TPxImage* image, std::string fileName);

    // Checks the allocation chain of the file; raises EDBEngineError when it is damaged.
    void Validate() const;
    // The stored bytes of the blob field `field` (leader `leader` bytes, then the 10-byte reference).
    std::string Read(const std::uint8_t* field, int leader) const;
    // Fills the field for `data`, allocating in the blob file when it does not fit the leader.
    void Write(std::uint8_t* field, int leader, std::string_view data);
    // Releases the blob file space of the field's current value.
    void Free(const std::uint8_t* field, int leader);

    static constexpr std::size_t BlockSize = 4096;
    static constexpr std::size_t SmallLimit = 2048; // larger blobs get blocks of their own

private:
    [[noreturn]] void Damaged(const char* what) const;
    std::uint16_t NextModNumber();
    std::size_t AllocateBlocks(std::size_t count); // returns the file offset
    void MarkFree(std::size_t offset, std::size_t count);
    bool TryPlaceSmall(std::size_t block, std::string_view data, std::uint16_t mod, std::uint32_t& offIdx);

    TPxImage* image_;
    std::string fileName_;
};
