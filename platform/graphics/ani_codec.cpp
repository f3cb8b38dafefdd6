// Animated cursor files (RIFF "ACON") as data.
#include "platform/graphics/ani_codec.h"

#include "platform/graphics/gif_codec.h"

#include <algorithm>
#include <cstring>

namespace lxgif {

namespace {

// Reads a little-endian 32-bit value.
uint32_t U32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct Chunk {
    // Four id bytes plus a terminating zero; data points into the caller's buffer.
    char id[5] = {};
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// The chunks between begin and end; a chunk that claims more than is there is cut at the end.
std::vector<Chunk> Chunks(const uint8_t* p, const uint8_t* end)
{
    std::vector<Chunk> out;
    // Each chunk needs an 8-byte header: a 4-byte id and a 4-byte size.
    while (end - p >= 8) {
        Chunk c;
        std::memcpy(c.id, p, 4);
        const uint64_t size = U32(p + 4);
        p += 8;
        c.data = p;
        c.size = size_t(std::min<uint64_t>(size, uint64_t(end - p)));
        out.push_back(c);
        // Chunks are padded to an even length: a size of 5 advances by 6.
        const uint64_t step = size + (size & 1);
        // The size is held as 64 bits so adding the pad byte cannot overflow; a step reaching the
        // end stops the walk.
        if (step >= uint64_t(end - p))
            break;
        p += step;
    }
    return out;
}

std::string Text(const Chunk& c)
{
    // Reads at most 255 bytes and cuts the text at the first zero byte.
    std::string s(reinterpret_cast<const char*>(c.data), std::min<size_t>(c.size, 255));
    const size_t nul = s.find('\0');
    if (nul != std::string::npos)
        s.resize(nul);
    return s;
}

} // namespace

AniFile ReadAni(const uint8_t* data, size_t size)
{
    // The file needs at least 12 bytes: "RIFF", a size, then the "ACON" form type.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "ACON", 4) != 0)
        RaiseReadError();
    // The end is the declared RIFF size or the buffer's end, whichever comes first.
    const uint8_t* end = data + 8 + std::min<uint64_t>(U32(data + 4), size - 8);
    AniFile ani;
    bool header = false;
    std::vector<uint32_t> rates, sequence;
    std::vector<std::vector<uint8_t>> icons;
    for (const Chunk& c : Chunks(data + 12, end)) {
        // The header needs 36 bytes; frame count, steps, default rate and flags are read at
        // offsets 4, 8, 28 and 32.
        if (std::memcmp(c.id, "anih", 4) == 0 && c.size >= 36) {
            ani.frameCount = U32(c.data + 4);
            ani.steps = U32(c.data + 8);
            ani.defaultRate = U32(c.data + 28);
            ani.flags = U32(c.data + 32);
            header = true;
        } else if (std::memcmp(c.id, "rate", 4) == 0) {
            // Only whole 4-byte entries are read; a trailing partial entry is ignored.
            for (size_t i = 0; i + 4 <= c.size; i += 4)
                rates.push_back(U32(c.data + i));
        } else if (std::memcmp(c.id, "seq ", 4) == 0) {
            for (size_t i = 0; i + 4 <= c.size; i += 4)
                sequence.push_back(U32(c.data + i));
        } else if (std::memcmp(c.id, "LIST", 4) == 0 && c.size >= 4) {
            // A LIST's first four bytes name its kind; only "fram" and "INFO" lists are read.
            const bool frames = std::memcmp(c.data, "fram", 4) == 0;
            const bool info = std::memcmp(c.data, "INFO", 4) == 0;
            for (const Chunk& s : Chunks(c.data + 4, c.data + c.size)) {
                if (frames && std::memcmp(s.id, "icon", 4) == 0 && s.size > 0) {
                    icons.emplace_back(s.data, s.data + s.size);
                } else if (info && std::memcmp(s.id, "INAM", 4) == 0) {
                    ani.title = Text(s);
                } else if (info && std::memcmp(s.id, "IART", 4) == 0) {
                    ani.author = Text(s);
                }
            }
        }
    }
    // Requires a header, flag bit 0 set, at least one step and at least one icon.
    if (!header || !(ani.flags & 1) || ani.steps == 0 || icons.empty())
        RaiseReadError();
    // Each frame's rate: that of the first step showing it, else the default.
    for (size_t i = 0; i < icons.size(); ++i) {
        AniFrame f;
        f.icon = std::move(icons[i]);
        f.rate = ani.defaultRate;
        // The step loop is capped at 65536, however many steps the header claims.
        for (size_t step = 0; step < std::min<size_t>(ani.steps, 1u << 16); ++step) {
            // Without a "seq " entry, step n shows frame n; a rate missing for that step leaves
            // the default rate.
            const size_t frame = step < sequence.size() ? sequence[step] : step;
            if (frame != i)
                continue;
            if (step < rates.size())
                f.rate = rates[step];
            break;
        }
        ani.frames.push_back(std::move(f));
    }
    return ani;
}

} // namespace lxgif
