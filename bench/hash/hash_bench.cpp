// Throughput of the digests on a 64 MiB buffer, beside independent peers in the same run: OpenSSL's libcrypto,
// mhash (HAVAL, RIPEMD-128), zlib (CRC-32) and rhash (Snefru).
#include "hash/checksum.h"
#include "hash/crc32_x86.h"
#include "hash/haval.h"
#include "hash/md5.h"
#include "hash/ripemd.h"
#include "hash/sha.h"
#include "hash/sha1_x86.h"
#include "hash/snefru.h"
#include "hash/tiger.h"

#include <benchmark/benchmark.h>
extern "C" {
#include <mhash.h> // its header leaves some declarations without C linkage
}
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <rhash.h>
#include <zlib.h>

#include <vector>

namespace {

// 64 MiB (67108864 bytes), built once. Each byte is the low byte of i * 31 + (i >> 11); for
// example i = 2048 gives 63489, whose low byte is 1.
const std::vector<uint8_t>& Buffer()
{
    static const std::vector<uint8_t> buffer = [] {
        std::vector<uint8_t> b(64u << 20);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<uint8_t>(i * 31 + (i >> 11));
        return b;
    }();
    return buffer;
}

// One hash object is reinitialised per iteration; reading the first digest byte keeps the work
// from being dropped, and the rate counts 64 MiB per iteration.
template <class Hash>
void Ours(benchmark::State& state)
{
    const auto& buf = Buffer();
    Hash hash;
    for (auto _ : state) {
        hash.Init();
        hash.Calc(buf.data(), buf.size());
        hash.Done();
        benchmark::DoNotOptimize(hash.DigestKey()[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}

// The fallback for processors without the SHA instructions.
void PortableSha1(benchmark::State& state)
{
    // The portable path is forced only for this benchmark and then restored, so the benchmarks
    // after it use the default path again.
    Sha1ForcePortable(true);
    Ours<THashSHA1>(state);
    Sha1ForcePortable(false);
}

// The table code, for processors without carry-less multiplication.
void TableCrc32(benchmark::State& state)
{
    // The table code is forced the same way and restored afterwards for the benchmarks that
    // follow.
    Crc32ForcePortable(true);
    Ours<THashCRC32>(state);
    Crc32ForcePortable(false);
}

// The digest is fetched by name and one context is reused; a name this libcrypto lacks is reported
// as skipped and not timed.
void OpenSsl(benchmark::State& state, const char* name)
{
    static OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy"); // RIPEMD-160 lives there
    // Once a provider is loaded explicitly, OpenSSL no longer loads the default one by itself, so
    // it is loaded here as well; the static locals load both only once.
    static OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
    (void)legacy;
    (void)standard;
    const auto& buf = Buffer();
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    if (!md) {
        state.SkipWithError("not in this libcrypto");
        return;
    }
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    for (auto _ : state) {
        EVP_DigestInit_ex(ctx, md, nullptr);
        EVP_DigestUpdate(ctx, buf.data(), buf.size());
        EVP_DigestFinal_ex(ctx, out, &len);
        benchmark::DoNotOptimize(out[0]);
    }
    EVP_MD_CTX_free(ctx);
    EVP_MD_free(md);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}

// Each iteration makes a new context; mhash_end hands back an allocated digest that is freed with
// mutils_free. The 64 MiB length fits the 32-bit count.
void Mhash(benchmark::State& state, hashid id)
{
    const auto& buf = Buffer();
    for (auto _ : state) {
        MHASH ctx = mhash_init(id);
        mhash(ctx, buf.data(), static_cast<mutils_word32>(buf.size()));
        void* digest = mhash_end(ctx);
        benchmark::DoNotOptimize(digest);
        mutils_free(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}

void Zlib(benchmark::State& state)
{
    const auto& buf = Buffer();
    for (auto _ : state) {
        // crc32 with no data returns the starting value, and crc32_z takes a size_t length, so the
        // whole buffer goes in one call.
        uLong crc = crc32(0, nullptr, 0);
        crc = crc32_z(crc, buf.data(), buf.size());
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}

void Rhash(benchmark::State& state, unsigned id)
{
    // The static initializer runs rhash_library_init once, before the first context is made.
    static const bool ready = (rhash_library_init(), true);
    (void)ready;
    const auto& buf = Buffer();
    // 64 bytes hold the 32-byte Snefru-256 digest with room to spare.
    unsigned char out[64];
    for (auto _ : state) {
        rhash ctx = rhash_init(id);
        rhash_update(ctx, buf.data(), buf.size());
        rhash_final(ctx, out);
        rhash_free(ctx);
        benchmark::DoNotOptimize(out[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}

} // namespace

// The names pair each digest with its peers as "DIGEST/implementation", so related results sit
// side by side.
BENCHMARK(Ours<THashMD5>)->Name("MD5/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSsl, md5, "MD5")->Name("MD5/openssl")->Unit(benchmark::kMillisecond);
BENCHMARK(Ours<THashSHA1>)->Name("SHA1/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PortableSha1)->Name("SHA1/ours-portable")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSsl, sha1, "SHA1")->Name("SHA1/openssl")->Unit(benchmark::kMillisecond);
BENCHMARK(Ours<THashRipeMD160>)->Name("RIPEMD160/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSsl, ripemd160, "RIPEMD160")->Name("RIPEMD160/openssl")->Unit(benchmark::kMillisecond);
BENCHMARK(Ours<THashTiger>)->Name("Tiger/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Ours<THashHaval256>)->Name("HAVAL256-5/ours")->Unit(benchmark::kMillisecond);
// mhash computes HAVAL-256 with three passes, ours with five (the pass count follows the digest size).
BENCHMARK_CAPTURE(Mhash, haval256, MHASH_HAVAL256)->Name("HAVAL256-3/mhash")->Unit(benchmark::kMillisecond);
// Both sides of this pair use three passes, so it compares the same computation.
BENCHMARK(Ours<THashHaval128>)->Name("HAVAL128-3/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Mhash, haval128, MHASH_HAVAL128)->Name("HAVAL128-3/mhash")->Unit(benchmark::kMillisecond);
BENCHMARK(Ours<THashRipeMD128>)->Name("RIPEMD128/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Mhash, ripemd128, MHASH_RIPEMD128)->Name("RIPEMD128/mhash")->Unit(benchmark::kMillisecond);
BENCHMARK(Ours<THashRipeMD256>)->Name("RIPEMD256/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Mhash, ripemd256, MHASH_RIPEMD256)->Name("RIPEMD256/mhash")->Unit(benchmark::kMillisecond);
BENCHMARK(Ours<THashCRC32>)->Name("CRC32/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(TableCrc32)->Name("CRC32/ours-table")->Unit(benchmark::kMillisecond);
BENCHMARK(Zlib)->Name("CRC32/zlib")->Unit(benchmark::kMillisecond);
BENCHMARK(Ours<THashSnefru>)->Name("Snefru256/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rhash, snefru256, RHASH_SNEFRU256)->Name("Snefru256/rhash")->Unit(benchmark::kMillisecond);
