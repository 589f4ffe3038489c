// The shipped Pascal units against the C++ units, decrypting the cipher text
// of 1 MiB, in one run:
//   DES.DecryptStrHex   (Pascal DES unit)   vs DES::DecryptStrHex
//   AES.DecryptString   (Pascal AES unit)   vs AES::DecryptString (128-bit key)
// The Pascal side is PascalDecryptBench, built by fpc -O3, kept running
// beside this program: it decrypts when told and answers with the CPU time
// the call took in its process, so starting it costs nothing measured.
//
//   "<what>/C++", "<what>/Pascal"   each side on its own, for absolute numbers;
//   "ratio:<what>"                  both sides alternating in one benchmark,
//                                   each timed by its own CPU clock; its
//                                   counter "ratio" is Pascal's time over
//                                   C++'s (above 1: the C++ unit is faster).
// The table at the end takes the median ratio over the repetitions (run
// with --benchmark_repetitions, as run-ratios does). The C++ AES unit uses
// AES-NI where the CPU has it; LS_CIPHERS_PORTABLE=1 keeps it to its
// portable T-table engine, the Pascal unit's kind of code.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "addin/encrypt/AES.h"
#include "addin/encrypt/DES.h"
#include "addin/encrypt/ElAES.h"
#include "bench/support/RatioReporter.h"
#include "platform/rtl/HexDigits.h"

extern char** environ;

namespace {

constexpr std::size_t kPlainBytes = 1 << 20;
// "密钥k" in GBK: a key of 5 bytes, zero-filled by both units.
const std::string kKey =
    "\xC3\xDC\xD4\xBF"
    "k";

std::string PlainText() {
    std::mt19937 rng(20261215);
    std::string plain(kPlainBytes, '\0');
    for (char& c : plain) {
        c = static_cast<char>(rng() & 0xFF);
    }
    plain.back() = 'x';  // DES would drop zero bytes at the end
    return plain;
}

std::string Hex(const std::string& bytes) {
    std::string hex(2 * bytes.size(), '\0');
    HexDigits::Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                      hex.data());
    return hex;
}

// One cipher text of the plain text, in memory for the C++ side and in a
// file for the Pascal side.
struct TCipher {
    const char* Method;  // as PascalDecryptBench takes it
    std::string Text;
    std::string File;

    TCipher(const char* method, std::string text) : Method(method), Text(std::move(text)) {
        char pattern[] = "/tmp/lspascalbench-XXXXXX";
        const int fd = mkstemp(pattern);
        close(fd);
        File = pattern;
        std::ofstream(File, std::ios::binary) << Text;
    }
    ~TCipher() { std::remove(File.c_str()); }
    TCipher(const TCipher&) = delete;
    TCipher& operator=(const TCipher&) = delete;
};

const TCipher& DesCipher() {
    static const TCipher cipher("des", DES::EncryptStrHex(PlainText(), kKey));
    return cipher;
}

const TCipher& AesCipher() {
    static const TCipher cipher("aes", AES::EncryptString(PlainText(), kKey, 0));
    return cipher;
}

// PascalDecryptBench, running beside this program for one benchmark.
class TPascalSide {
public:
    explicit TPascalSide(const TCipher& cipher) {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        const std::string program = LS_PASCAL_BENCH;
        const std::string keyHex = Hex(kKey);
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(cipher.Method),
                        const_cast<char*>(cipher.File.c_str()), const_cast<char*>(keyHex.c_str()),
                        nullptr};
        const bool started =
            posix_spawn(&FChild, program.c_str(), &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        FCommands = fdopen(toChild[1], "w");
        FAnswers = fdopen(fromChild[0], "r");
        if (!started) {
            FChild = 0;
        }
    }
    ~TPascalSide() {
        if (FCommands != nullptr) {
            std::fclose(FCommands);  // end of input ends the program
        }
        if (FAnswers != nullptr) {
            std::fclose(FAnswers);
        }
        if (FChild > 0) {
            waitpid(FChild, nullptr, 0);
        }
    }
    TPascalSide(const TPascalSide&) = delete;
    TPascalSide& operator=(const TPascalSide&) = delete;

    // One decryption: the CPU seconds it took, or a negative number when the
    // program failed or gave back a text of the wrong length.
    double Decrypt() {
        if (FChild <= 0 || std::fputs("run\n", FCommands) < 0 || std::fflush(FCommands) != 0) {
            return -1;
        }
        long long nanoseconds = 0;
        std::size_t length = 0;
        if (std::fscanf(FAnswers, "%lld %zu", &nanoseconds, &length) != 2 ||
            length != kPlainBytes) {
            return -1;
        }
        return 1e-9 * static_cast<double>(nanoseconds);
    }

private:
    pid_t FChild = 0;
    FILE* FCommands = nullptr;
    FILE* FAnswers = nullptr;
};

using TCppDecrypt = std::function<std::size_t(const std::string&)>;

struct TPair {
    const char* Name;
    const TCipher& (*Cipher)();
    TCppDecrypt Cpp;
};

const TPair Pairs[] = {
    {"DES.DecryptStrHex", &DesCipher,
     [](const std::string& hex) { return DES::DecryptStrHex(hex, kKey).size(); }},
    {"AES.DecryptString", &AesCipher,
     [](const std::string& hex) { return AES::DecryptString(hex, kKey, 0).size(); }},
};

void Cpp(benchmark::State& state, const TPair& pair) {
    const std::string& hex = pair.Cipher().Text;
    for (auto _ : state) {
        if (pair.Cpp(hex) != kPlainBytes) {
            state.SkipWithError("wrong plain text");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPlainBytes));
}

void Pascal(benchmark::State& state, const TPair& pair) {
    TPascalSide pascal(pair.Cipher());
    for (auto _ : state) {
        const double seconds = pascal.Decrypt();
        if (seconds < 0) {
            state.SkipWithError("PascalDecryptBench failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPlainBytes));
}

void Ratio(benchmark::State& state, const TPair& pair) {
    const std::string& hex = pair.Cipher().Text;
    TPascalSide pascal(pair.Cipher());
    double cppTime = 0;
    double pascalTime = 0;
    bool cppFirst = true;
    for (auto _ : state) {
        // Alternate which side goes first, so neither always finds the
        // caches as the other left them.
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == cppFirst) {
                const double t0 = ThreadSeconds();
                const std::size_t length = pair.Cpp(hex);
                cppTime += ThreadSeconds() - t0;
                if (length != kPlainBytes) {
                    state.SkipWithError("wrong plain text");
                    return;
                }
            } else {
                const double seconds = pascal.Decrypt();
                if (seconds < 0) {
                    state.SkipWithError("PascalDecryptBench failed");
                    return;
                }
                pascalTime += seconds;
            }
        }
        cppFirst = !cppFirst;
    }
    const auto calls = static_cast<double>(state.iterations());
    SetRatio(state, pascalTime, cppTime);
    state.counters["cpp_ms"] = 1e3 * cppTime / calls;
    state.counters["pascal_ms"] = 1e3 * pascalTime / calls;
}

class PascalRatioReporter : public RatioReporter {
public:
    void Finalize() override {
        RatioReporter::Finalize();
        std::printf(
            "\nRatios: the Pascal unit's time over the C++ unit's, 1 MiB, alternating in one "
            "benchmark (median of the repetitions); above 1: C++ is faster\n");
        std::printf("C++ AES engine: %s\n",
                    ElAES::ActiveAESEngine() == ElAES::TAESEngine::AESNI ? "AES-NI" : "portable");
        PrintRatios(2);
    }
};

}  // namespace

int main(int argc, char** argv) {
    for (const TPair& pair : Pairs) {
        benchmark::RegisterBenchmark((std::string(pair.Name) + "/C++").c_str(), Cpp, pair)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(pair.Name) + "/Pascal").c_str(), Pascal, pair)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ratio:" + std::string(pair.Name)).c_str(), Ratio, pair)
            ->Unit(benchmark::kMillisecond);
    }
    PascalRatioReporter reporter;
    return RunBenchmarks(argc, argv, reporter);
}
