// The string ciphers side by side with OpenSSL's libcrypto, in one run, on
// 64 B, 4 KiB and 1 MiB:
//   DES block cipher, ECB          vs OpenSSL DES-ECB (legacy provider)
//   AES-128 block cipher, ECB      vs OpenSSL EVP AES-128-ECB
//     (our active engine, and the portable T-table engine on its own)
//   EncdDecd::EncodeString/Decode  vs EVP_EncodeBlock/EVP_DecodeBlock
//   DES::EncryptStrHex             vs raw OpenSSL DES-ECB (1 MiB)
//   AES::EncryptString             vs raw OpenSSL AES-128-ECB (1 MiB)
//
// Two kinds of benchmark:
//   "<what>/<side>/<size>"   each side on its own, for absolute numbers;
//   "ratio:<what>/<size>"    both sides in one benchmark, alternating in
//                            batches of about 32 KiB of input, timed by the
//                            thread's CPU clock; its counter "ratio" is
//                            OpenSSL's time over ours (above 1: ours is
//                            faster). A machine shared with other work
//                            slows both sides alike, so these hold where
//                            the separate runs scatter.
// The table at the end takes the median ratio over the repetitions (run
// with --benchmark_repetitions, as run-ratios does).
//
// OpenSSL's side is measured at its best: contexts set up once, output
// buffers allocated once. Ours includes everything the call does (the
// string functions allocate their result). For Base64 the OpenSSL calls are
// also measured with our functions' contract (a new std::string per call),
// listed as informational.
//
// To compare the portable AES engine with OpenSSL without AES instructions,
// run with OPENSSL_ia32cap="~0x200000200000000" (masks AES-NI and
// PCLMULQDQ); run-ratios does both runs.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "addin/encrypt/AES.h"
#include "addin/encrypt/DES.h"
#include "addin/encrypt/ElAES.h"
#include "addin/encrypt/EncdDecd.h"
#include "bench/support/RatioReporter.h"

namespace {

const std::vector<std::int64_t> Sizes = {64, 4096, 1 << 20};
const std::vector<std::int64_t> Large = {1 << 20};

std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) {
        c = static_cast<char>(rng() & 0xFF);
    }
    if (!s.empty() && s.back() == '\0') {
        s.back() = 'x';  // DES::EncryptStrHex refuses a trailing zero byte
    }
    return s;
}

const unsigned char Key16[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                                 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};

const std::uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}
std::uint8_t* Bytes(std::string& s) {
    return reinterpret_cast<std::uint8_t*>(s.data());
}

// ---------------------------------------------------------------------------
// The operations, each set up once for an input size and then run.

class OpenSslEcb {
public:
    OpenSslEcb(std::size_t n, const char* name) : In(RandomBytes(n, 1)), Out(n + 32, '\0') {
        Cipher = EVP_CIPHER_fetch(nullptr, name, nullptr);
        Ctx = EVP_CIPHER_CTX_new();
        Ok = Cipher != nullptr && EVP_EncryptInit_ex(Ctx, Cipher, nullptr, Key16, nullptr) == 1;
        EVP_CIPHER_CTX_set_padding(Ctx, 0);
    }
    ~OpenSslEcb() {
        EVP_CIPHER_CTX_free(Ctx);
        EVP_CIPHER_free(Cipher);
    }
    OpenSslEcb(const OpenSslEcb&) = delete;
    OpenSslEcb& operator=(const OpenSslEcb&) = delete;
    bool Ready() const { return Ok; }
    void operator()() {
        int len = 0;
        EVP_EncryptUpdate(Ctx, Bytes(Out), &len, Bytes(In), static_cast<int>(In.size()));
        benchmark::DoNotOptimize(Out.data());
        benchmark::ClobberMemory();
    }

private:
    std::string In;
    std::string Out;
    EVP_CIPHER* Cipher = nullptr;
    EVP_CIPHER_CTX* Ctx = nullptr;
    bool Ok = false;
};

struct DesEcbOpenSsl : OpenSslEcb {
    explicit DesEcbOpenSsl(std::size_t n) : OpenSslEcb(n, "DES-ECB") {}
};
struct Aes128EcbOpenSsl : OpenSslEcb {
    explicit Aes128EcbOpenSsl(std::size_t n) : OpenSslEcb(n, "AES-128-ECB") {}
};

class DesEcbOurs {
public:
    explicit DesEcbOurs(std::size_t n) : In(RandomBytes(n, 1)), Out(n, '\0') {
        DES::MakeSubKeys(Key16, SubKeys);
    }
    bool Ready() const { return true; }
    void operator()() {
        DES::EncryptECB(SubKeys, Bytes(In), Bytes(Out), In.size() / DES::BlockSize);
        benchmark::DoNotOptimize(Out.data());
        benchmark::ClobberMemory();
    }

private:
    std::string In;
    std::string Out;
    DES::TSubKeys SubKeys;
};

class AesEcbOurs {
public:
    AesEcbOurs(std::size_t n, ElAES::TAESEngine engine)
        : In(RandomBytes(n, 1)), Out(n, '\0'), Engine(engine) {
        ElAES::ExpandAESKeyForEncryption(Key16, 16, Key);
    }
    bool Ready() const { return true; }
    void operator()() {
        ElAES::EncryptAESECB(Key, Bytes(In), Bytes(Out), In.size(), Engine);
        benchmark::DoNotOptimize(Out.data());
        benchmark::ClobberMemory();
    }

private:
    std::string In;
    std::string Out;
    ElAES::TAESEngine Engine;
    ElAES::TAESExpandedKey Key;
};

struct Aes128EcbOurs : AesEcbOurs {
    explicit Aes128EcbOurs(std::size_t n) : AesEcbOurs(n, ElAES::ActiveAESEngine()) {}
};
struct Aes128EcbPortable : AesEcbOurs {
    explicit Aes128EcbPortable(std::size_t n) : AesEcbOurs(n, ElAES::TAESEngine::Portable) {}
};

class Base64EncodeOurs {
public:
    explicit Base64EncodeOurs(std::size_t n) : Text(RandomBytes(n, 2)) {}
    bool Ready() const { return true; }
    void operator()() {
        std::string encoded = EncdDecd::EncodeString(Text);
        benchmark::DoNotOptimize(encoded.data());
    }

private:
    std::string Text;
};

class Base64EncodeOpenSsl {
public:
    explicit Base64EncodeOpenSsl(std::size_t n)
        : Text(RandomBytes(n, 2)), Out((n + 2) / 3 * 4 + 1, '\0') {}
    bool Ready() const { return true; }
    void operator()() {
        EVP_EncodeBlock(Bytes(Out), Bytes(Text), static_cast<int>(Text.size()));
        benchmark::DoNotOptimize(Out.data());
        benchmark::ClobberMemory();
    }

private:
    std::string Text;
    std::string Out;
};

// With the contract of EncodeString: a new std::string per call.
class Base64EncodeOpenSslString {
public:
    explicit Base64EncodeOpenSslString(std::size_t n) : Text(RandomBytes(n, 2)) {}
    bool Ready() const { return true; }
    void operator()() {
        std::string out((Text.size() + 2) / 3 * 4 + 1, '\0');
        out.resize(static_cast<std::size_t>(
            EVP_EncodeBlock(Bytes(out), Bytes(Text), static_cast<int>(Text.size()))));
        benchmark::DoNotOptimize(out.data());
    }

private:
    std::string Text;
};

// Decoding is measured per byte of the decoded text (the size); ours reads
// the MIME lines EncodeString writes, OpenSSL's the same text without line
// breaks (EVP_DecodeBlock does not take them).
class Base64DecodeOurs {
public:
    explicit Base64DecodeOurs(std::size_t n) : Encoded(EncdDecd::EncodeString(RandomBytes(n, 3))) {}
    bool Ready() const { return true; }
    void operator()() {
        std::string decoded = EncdDecd::DecodeString(Encoded);
        benchmark::DoNotOptimize(decoded.data());
    }

private:
    std::string Encoded;
};

std::string OpenSslEncoded(std::size_t n) {
    const std::string text = RandomBytes(n, 3);
    std::string encoded((n + 2) / 3 * 4 + 1, '\0');
    encoded.resize(static_cast<std::size_t>(
        EVP_EncodeBlock(Bytes(encoded), Bytes(text), static_cast<int>(text.size()))));
    return encoded;
}

class Base64DecodeOpenSsl {
public:
    explicit Base64DecodeOpenSsl(std::size_t n)
        : Encoded(OpenSslEncoded(n)), Out(Encoded.size() / 4 * 3 + 3, '\0') {}
    bool Ready() const { return true; }
    void operator()() {
        EVP_DecodeBlock(Bytes(Out), Bytes(Encoded), static_cast<int>(Encoded.size()));
        benchmark::DoNotOptimize(Out.data());
        benchmark::ClobberMemory();
    }

private:
    std::string Encoded;
    std::string Out;
};

class Base64DecodeOpenSslString {
public:
    explicit Base64DecodeOpenSslString(std::size_t n) : Encoded(OpenSslEncoded(n)) {}
    bool Ready() const { return true; }
    void operator()() {
        std::string out(Encoded.size() / 4 * 3, '\0');
        const int n = EVP_DecodeBlock(Bytes(out), Bytes(Encoded), static_cast<int>(Encoded.size()));
        // EVP_DecodeBlock counts the padding's zero bytes; drop them.
        auto size = static_cast<std::size_t>(n);
        for (std::size_t i = Encoded.size(); i > 0 && Encoded[i - 1] == '='; --i) {
            --size;
        }
        out.resize(size);
        benchmark::DoNotOptimize(out.data());
    }

private:
    std::string Encoded;
};

// The string functions whole: key schedule, padding, hexadecimal, result.
class DesEncryptStrHex {
public:
    explicit DesEncryptStrHex(std::size_t n)
        : Text(RandomBytes(n, 4)), Key(reinterpret_cast<const char*>(Key16), 8) {}
    bool Ready() const { return true; }
    void operator()() {
        std::string hex = DES::EncryptStrHex(Text, Key);
        benchmark::DoNotOptimize(hex.data());
    }

private:
    std::string Text;
    std::string Key;
};

class AesEncryptString {
public:
    explicit AesEncryptString(std::size_t n)
        : Text(RandomBytes(n, 5)), Key(reinterpret_cast<const char*>(Key16), 16) {}
    bool Ready() const { return true; }
    void operator()() {
        std::string hex = AES::EncryptString(Text, Key);
        benchmark::DoNotOptimize(hex.data());
    }

private:
    std::string Text;
    std::string Key;
};

// ---------------------------------------------------------------------------
// The two kinds of benchmark.

template <class Op>
void Single(benchmark::State& state) {
    Op op(static_cast<std::size_t>(state.range(0)));
    if (!op.Ready()) {
        state.SkipWithError("cipher not available");
        return;
    }
    for (auto _ : state) {
        op();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

template <class Ours, class Theirs>
void Paired(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    Ours ours(n);
    Theirs theirs(n);
    if (!ours.Ready() || !theirs.Ready()) {
        state.SkipWithError("cipher not available");
        return;
    }
    const std::size_t batch = std::max<std::size_t>(1, 32768 / n);
    double oursTime = 0;
    double theirTime = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        // Alternate which side goes first, so neither always finds the
        // caches as the other left them.
        for (int side = 0; side < 2; ++side) {
            const bool runOurs = (side == 0) == oursFirst;
            const double t0 = ThreadSeconds();
            for (std::size_t i = 0; i < batch; ++i) {
                if (runOurs) {
                    ours();
                } else {
                    theirs();
                }
            }
            (runOurs ? oursTime : theirTime) += ThreadSeconds() - t0;
        }
        oursFirst = !oursFirst;
    }
    const double calls = static_cast<double>(state.iterations()) * static_cast<double>(batch);
    SetRatio(state, theirTime, oursTime);
    state.counters["ours_ns"] = 1e9 * oursTime / calls;
    state.counters["openssl_ns"] = 1e9 * theirTime / calls;
}

// ---------------------------------------------------------------------------
// The table of ratios.

struct TPair {
    const char* Name;
    double Target;      // 0: informational
    bool NeedsMasking;  // the target holds against OpenSSL without AES-NI
    bool Large;         // 1 MiB only
};

const TPair Pairs[] = {
    {"DES-ECB block cipher", 1.0, false, false},
    {"AES-128-ECB block cipher, active engine", 0.8, false, false},
    {"AES-128-ECB portable engine", 1.0, true, false},
    {"Base64 EncodeString vs EVP_EncodeBlock", 1.5, false, false},
    {"Base64 DecodeString vs EVP_DecodeBlock", 1.5, false, false},
    {"DES::EncryptStrHex vs raw DES-ECB", 0.8, false, true},
    {"AES::EncryptString vs raw AES-128-ECB", 0.3, false, true},
    {"Base64 EncodeString vs EVP_EncodeBlock+string", 0, false, false},
    {"Base64 DecodeString vs EVP_DecodeBlock+string", 0, false, false},
};

class CipherRatioReporter : public RatioReporter {
public:
    void Finalize() override {
        RatioReporter::Finalize();
        const bool masked = std::getenv("OPENSSL_ia32cap") != nullptr;
        std::printf(
            "\nRatios: OpenSSL's time over ours, alternating in one benchmark "
            "(median of the repetitions); above 1: ours is faster\n");
        std::printf("Our active AES engine: %s. %s\n",
                    ElAES::ActiveAESEngine() == ElAES::TAESEngine::AESNI ? "AES-NI" : "portable",
                    masked ? "OPENSSL_ia32cap is set: OpenSSL runs without AES-NI."
                           : "OpenSSL as the machine is.");
        for (const TPair& pair : Pairs) {
            for (const std::int64_t size : pair.Large ? Large : Sizes) {
                const auto ratio =
                    RatioOf("ratio:" + std::string(pair.Name) + "/" + std::to_string(size));
                if (!ratio) {
                    continue;
                }
                const double median = ratio->Median;
                std::printf("  %-46s %8lld B: %6.2f", pair.Name, static_cast<long long>(size),
                            median);
                if (pair.Target > 0 && pair.NeedsMasking == masked) {
                    std::printf("  (target >= %.1f%s)", pair.Target,
                                median >= pair.Target ? "" : ", NOT MET");
                } else if (pair.Target > 0) {
                    std::printf("  (informational here: its target is for %s)",
                                pair.NeedsMasking ? "OpenSSL without AES-NI" : "OpenSSL as is");
                } else {
                    std::printf("  (informational)");
                }
                std::printf("  [%zu samples, %.2f .. %.2f]\n", ratio->Samples, ratio->Low,
                            ratio->High);
            }
        }
        std::fflush(stdout);
    }
};

template <class Op>
void AddSingle(const std::string& name, const std::vector<std::int64_t>& sizes) {
    benchmark::RegisterBenchmark(name.c_str(), &Single<Op>)->ArgsProduct({sizes});
}

template <class Ours, class Theirs>
void AddPair(const char* name, const std::vector<std::int64_t>& sizes) {
    benchmark::RegisterBenchmark(("ratio:" + std::string(name)).c_str(), &Paired<Ours, Theirs>)
        ->ArgsProduct({sizes});
}

void RegisterAll() {
    AddSingle<DesEcbOurs>("DES-ECB/ours", Sizes);
    AddSingle<DesEcbOpenSsl>("DES-ECB/OpenSSL", Sizes);
    AddSingle<Aes128EcbOurs>("AES-128-ECB/ours", Sizes);
    AddSingle<Aes128EcbPortable>("AES-128-ECB/ours-portable", Sizes);
    AddSingle<Aes128EcbOpenSsl>("AES-128-ECB/OpenSSL", Sizes);
    AddSingle<Base64EncodeOurs>("Base64-encode/ours", Sizes);
    AddSingle<Base64EncodeOpenSsl>("Base64-encode/OpenSSL", Sizes);
    AddSingle<Base64EncodeOpenSslString>("Base64-encode/OpenSSL+string", Sizes);
    AddSingle<Base64DecodeOurs>("Base64-decode/ours", Sizes);
    AddSingle<Base64DecodeOpenSsl>("Base64-decode/OpenSSL", Sizes);
    AddSingle<Base64DecodeOpenSslString>("Base64-decode/OpenSSL+string", Sizes);
    AddSingle<DesEncryptStrHex>("DES::EncryptStrHex", Large);
    AddSingle<AesEncryptString>("AES::EncryptString", Large);

    AddPair<DesEcbOurs, DesEcbOpenSsl>(Pairs[0].Name, Sizes);
    AddPair<Aes128EcbOurs, Aes128EcbOpenSsl>(Pairs[1].Name, Sizes);
    AddPair<Aes128EcbPortable, Aes128EcbOpenSsl>(Pairs[2].Name, Sizes);
    AddPair<Base64EncodeOurs, Base64EncodeOpenSsl>(Pairs[3].Name, Sizes);
    AddPair<Base64DecodeOurs, Base64DecodeOpenSsl>(Pairs[4].Name, Sizes);
    AddPair<DesEncryptStrHex, DesEcbOpenSsl>(Pairs[5].Name, Large);
    AddPair<AesEncryptString, Aes128EcbOpenSsl>(Pairs[6].Name, Large);
    AddPair<Base64EncodeOurs, Base64EncodeOpenSslString>(Pairs[7].Name, Sizes);
    AddPair<Base64DecodeOurs, Base64DecodeOpenSslString>(Pairs[8].Name, Sizes);
}

}  // namespace

int main(int argc, char** argv) {
    // DES lives in OpenSSL 3's legacy provider; loading a provider by hand
    // stops the default one from loading by itself, so load both.
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER* deflt = OSSL_PROVIDER_load(nullptr, "default");
    RegisterAll();
    CipherRatioReporter reporter;
    const int status = RunBenchmarks(argc, argv, reporter);
    if (legacy != nullptr) {
        OSSL_PROVIDER_unload(legacy);
    }
    if (deflt != nullptr) {
        OSSL_PROVIDER_unload(deflt);
    }
    return status;
}
