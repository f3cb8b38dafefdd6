// The stream and file operations of the processing chain.
#include "hash/processor.h"

#include "platform/classes/stream.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

std::filesystem::path PathOf(const std::string& utf8)
{
    // The bytes are taken as UTF-8, so names with non-ASCII characters map to the right path on
    // every platform.
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string Trimmed(const std::string& s)
{
    // Text made only of spaces, tabs or line ends counts as empty, which CodeFile then treats as
    // no destination.
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool SameTextIgnoringCase(const std::string& a, const std::string& b)
{
    // Comparison is byte by byte through tolower, so only single-byte letters match regardless of
    // case.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// One file under two spellings (relative and absolute, short and long names, links): writing the
// destination first would truncate the source before it is read.
bool SameFile(const std::string& a, const std::string& b)
{
    if (SameTextIgnoringCase(a, b))
        return true;
    std::error_code ec;
    // If the comparison fails, for instance because the destination does not exist yet, the names
    // count as different.
    const bool same = std::filesystem::equivalent(PathOf(a), PathOf(b), ec);
    return !ec && same;
}

} // namespace

void TProcessor::CodeStream(TStream* source, TStream* dest, int64_t size, TPAction action)
{
    if (!source)
        return;
    // Without a destination, reads and writes share the source stream.
    if (!dest)
        dest = source;
    // A negative size means the whole stream from position 0. Otherwise the work starts at the
    // streams' current positions.
    if (size < 0) {
        source->SetPosition(0);
        size = source->Size();
    }
    // The two positions are tracked apart because source and dest may be one stream: each lambda
    // seeks to its own position before every read or write.
    int64_t readAt = source->Position();
    int64_t writeAt = dest->Position();
    int64_t done = 0;
    CodeChunks(
        [&](void* p, size_t n) -> size_t {
            source->SetPosition(readAt);
            const int64_t got = source->Read(p, static_cast<int64_t>(n));
            if (got <= 0)
                return 0;
            readAt += got;
            done += got;
            return static_cast<size_t>(got);
        },
        [&](const void* p, size_t n) {
            dest->SetPosition(writeAt);
            dest->WriteBuffer(p, static_cast<int64_t>(n));
            writeAt += static_cast<int64_t>(n);
        },
        size, action);
    // A source shorter than announced would give a result over part of the data.
    if (done < size)
        throw EReadError("Stream read error");
}

void TProcessor::CodeFile(const std::string& source, const std::string& dest, TPAction action)
{
    const std::string target = Trimmed(dest);
    // Calculation is never done in place. Every other action without a target, or with a target
    // that is the same file, rewrites the source through one read-write stream.
    if (action != paCalc && (target.empty() || SameFile(source, target))) {
        TFileStream file(source, fmOpenReadWrite);
        CodeStream(&file, nullptr, -1, action);
        return;
    }
    TFileStream in(source, fmOpenRead | fmShareDenyNone);
    if (action == paCalc) {
        // The input also serves as destination for calculation, since CodeChunks never writes for
        // paCalc.
        CodeStream(&in, &in, -1, action);
        return;
    }
    TFileStream out(target, fmCreate);
    CodeStream(&in, &out, -1, action);
    // The output is cut to the bytes written, dropping anything beyond them.
    out.SetSize(out.Position());
}
