// Throughput of the main digests on a 64 MiB buffer, beside OpenSSL's libcrypto in the same run.
#include "hash/md5.h"
#include "hash/ripemd.h"
#include "hash/sha.h"
#include "hash/sha1_x86.h"
#include "hash/tiger.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <vector>

namespace {

const std::vector<uint8_t>& Buffer()
{
    static const std::vector<uint8_t> buffer = [] {
        std::vector<uint8_t> b(64u << 20);
        for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 31 + (i >> 11));
        return b;
    }();
    return buffer;
}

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
    Sha1ForcePortable(true);
    Ours<THashSHA1>(state);
    Sha1ForcePortable(false);
}

void OpenSsl(benchmark::State& state, const char* name)
{
    static OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");   // RIPEMD-160 lives there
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

}  // namespace

BENCHMARK(Ours<THashMD5>)->Name("MD5/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSsl, md5, "MD5")->Name("MD5/openssl")->Unit(benchmark::kMillisecond);
BENCHMARK(Ours<THashSHA1>)->Name("SHA1/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PortableSha1)->Name("SHA1/ours-portable")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSsl, sha1, "SHA1")->Name("SHA1/openssl")->Unit(benchmark::kMillisecond);
BENCHMARK(Ours<THashRipeMD160>)->Name("RIPEMD160/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenSsl, ripemd160, "RIPEMD160")->Name("RIPEMD160/openssl")->Unit(benchmark::kMillisecond);
BENCHMARK(Ours<THashTiger>)->Name("Tiger/ours")->Unit(benchmark::kMillisecond);
