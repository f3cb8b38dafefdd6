// Throughput of our digests in the Windows build (run it under Wine): a plain timer, since the benchmark
// library exists only natively. Prints one line per digest in MB/s, the best of several rounds.
#include "hash/checksum.h"
#include "hash/crc32_x86.h"
#include "hash/haval.h"
#include "hash/md5.h"
#include "hash/ripemd.h"
#include "hash/sha.h"
#include "hash/sha1_x86.h"
#include "hash/snefru.h"
#include "hash/tiger.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// 16 MiB, with the same byte pattern as the native benchmark's buffer.
const std::vector<uint8_t>& Buffer()
{
    static const std::vector<uint8_t> buffer = [] {
        std::vector<uint8_t> b(16u << 20);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<uint8_t>(i * 31 + (i >> 11));
        return b;
    }();
    return buffer;
}

// Best of 5 rounds, in MB of 10^6 bytes per second; for example 16777216 bytes in 0.02 s gives
// about 839 MB/s.
template <class Hash>
void Measure(const char* name)
{
    const auto& buf = Buffer();
    Hash hash;
    double best = 0;
    unsigned sink = 0;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        hash.Init();
        hash.Calc(buf.data(), buf.size());
        hash.Done();
        sink += hash.DigestKey()[0];
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double rate = static_cast<double>(buf.size()) / 1e6 / seconds;
        if (rate > best)
            best = rate;
    }
    // The low byte of the summed first digest bytes is printed, so every round's digest is used.
    std::printf("%-22s %8.0f MB/s  (%02x)\n", name, best, sink & 0xFF);
}

} // namespace

int main()
{
    Measure<THashMD5>("MD5");
    // The label shows which path THashSHA1 takes on this processor.
    Measure<THashSHA1>(Sha1UsesX86() ? "SHA1 (SHA instructions)" : "SHA1");
    // Forced to the portable path for one measurement, then restored.
    Sha1ForcePortable(true);
    Measure<THashSHA1>("SHA1 portable");
    Sha1ForcePortable(false);
    Measure<THashRipeMD128>("RIPEMD128");
    Measure<THashRipeMD160>("RIPEMD160");
    Measure<THashRipeMD256>("RIPEMD256");
    Measure<THashTiger>("Tiger");
    Measure<THashHaval256>("HAVAL256 (5 passes)");
    Measure<THashHaval128>("HAVAL128 (3 passes)");
    // The same for CRC32: labelled by the path it takes, then the table code forced and restored.
    Measure<THashCRC32>(Crc32UsesX86() ? "CRC32 (carry-less)" : "CRC32");
    Crc32ForcePortable(true);
    Measure<THashCRC32>("CRC32 table");
    Crc32ForcePortable(false);
    Measure<THashSnefru>("Snefru256");
    return 0;
}
