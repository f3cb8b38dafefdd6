// Animated cursor files (RIFF "ACON") as data: the header, rates, step sequence, icon frames and names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lxgif {

struct AniFrame {
    std::vector<uint8_t> icon; // the "icon" chunk: an icon or cursor file
    uint32_t rate = 0; // sixtieths of a second
};

struct AniFile {
    uint32_t frameCount = 0; // as the header says
    uint32_t steps = 0;
    uint32_t defaultRate = 0; // sixtieths of a second
    uint32_t flags = 0;
    std::string title, author;
    std::vector<AniFrame> frames; // frames that have an icon, in file order
};

// Reads an animated cursor. A bad form, a missing icon flag or step count, or no frames raise EReadError.
// Every chunk size, step and frame number is checked against the data.
AniFile ReadAni(const uint8_t* data, size_t size);

} // namespace lxgif
