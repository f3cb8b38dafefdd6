// Builds animated cursor files for the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace giftest {

// Each field feeds the anih header or an optional chunk; empty rates, sequence, title and author
// leave their chunks out.
struct AniBuilder {
    int steps = -1; // -1: one per icon
    uint32_t defaultRate = 10;
    uint32_t flags = 1;
    std::vector<uint32_t> rates, sequence;
    std::vector<std::string> icons;
    std::string title, author;

    // Writes x as four bytes, least significant first.
    static void U32(std::vector<uint8_t>& v, uint32_t x)
    {
        for (int i = 0; i < 4; ++i)
            v.push_back(uint8_t(x >> (8 * i)));
    }
    // Writes a RIFF chunk: four-character id, body size without the pad, body, then one zero byte
    // if the size is odd, so the next chunk starts at an even offset.
    static void Chunk(std::vector<uint8_t>& v, const char* id, const std::vector<uint8_t>& body)
    {
        v.insert(v.end(), id, id + 4);
        U32(v, uint32_t(body.size()));
        v.insert(v.end(), body.begin(), body.end());
        if (body.size() & 1)
            v.push_back(0);
    }
    static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

    std::vector<uint8_t> Build() const
    {
        std::vector<uint8_t> body = Bytes("ACON");
        std::vector<uint8_t> anih;
        // anih body: its own size 36, frame count, step count, four zero words, default rate and
        // flags, nine 32-bit words in all.
        U32(anih, 36);
        U32(anih, uint32_t(icons.size()));
        // A negative steps means one step per icon.
        U32(anih, steps >= 0 ? uint32_t(steps) : uint32_t(icons.size()));
        for (int i = 0; i < 4; ++i)
            U32(anih, 0);
        U32(anih, defaultRate);
        U32(anih, flags);
        Chunk(body, "anih", anih);
        if (!rates.empty()) {
            std::vector<uint8_t> r;
            for (uint32_t x : rates)
                U32(r, x);
            Chunk(body, "rate", r);
        }
        if (!sequence.empty()) {
            std::vector<uint8_t> s;
            for (uint32_t x : sequence)
                U32(s, x);
            Chunk(body, "seq ", s);
        }
        if (!title.empty() || !author.empty()) {
            std::vector<uint8_t> info = Bytes("INFO");
            if (!title.empty())
                Chunk(info, "INAM", Bytes(title + '\0'));
            if (!author.empty())
                Chunk(info, "IART", Bytes(author + '\0'));
            Chunk(body, "LIST", info);
        }
        // Icons go into a LIST of type fram, one icon chunk each; the RIFF chunk wraps everything
        // after the ACON form type.
        std::vector<uint8_t> fram = Bytes("fram");
        for (const std::string& icon : icons)
            Chunk(fram, "icon", Bytes(icon));
        Chunk(body, "LIST", fram);
        std::vector<uint8_t> out;
        Chunk(out, "RIFF", body);
        return out;
    }
};

} // namespace giftest
