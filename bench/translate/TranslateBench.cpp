// 1,000 translations of the client, on the window's path (UTF-8 in and out),
// against the same 1,000 GETs made with plain libcurl on one reused handle,
// both against one loopback server that answers as the translation service
// does. Prints the ratio of the two at the end: what the client adds to a
// request (building the URL, decoding the body, reading the JSON). The same
// 1,000 translations through the window's worker, each answer handed back
// to the main thread's event loop, against the same GETs.
// And the offline language identification: 1,000 sentences through CLD2
// against 100 one-word translations through a real APY server (where one
// is installed), the least a user would pay asking the engine instead;
// both as the time a text.
// For steady figures:
//   bench_translate --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true

#include "addin/translate/LsGoogleTranslate.h"
#include "addin/translate/LsLanguageDetect.h"
#include "addin/translate/LsTranslateWorker.h"
#include "addin/translate/UrlText.h"
#include "platform/winapi/CodePage.h"
#include "support/ApertiumServer.h"
#include "support/LoopbackServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <stdlib.h>
#include <QCoreApplication>

#include <cstdio>
#include <limits>
#include <map>

namespace {

constexpr int Calls = 1000;
constexpr int ApyCalls = 100;
const std::string Path = "/ajax/services/language/translate";

void BM_Translate(benchmark::State& state) {
    TLsGoogleTranslate client;
    for (auto _ : state) {
        for (int i = 0; i < Calls; ++i) {
            benchmark::DoNotOptimize(client.TranslateUtf8("hello world"));
        }
    }
    state.SetItemsProcessed(state.iterations() * Calls);
}

// As the window asks: on the worker, the answer back on the main thread.
void BM_TranslateThroughWorker(benchmark::State& state) {
    TTranslateWorker worker(LsTranslateSettings::Service());
    const auto job = [](TLsGoogleTranslate& client) {
        return client.TranslateUtf8("hello world", 22, 15);
    };
    for (auto _ : state) {
        for (int i = 0; i < Calls; ++i) {
            bool answered = false;
            worker.Run(job, [&answered](const std::string& answer, std::exception_ptr) {
                benchmark::DoNotOptimize(answer);
                answered = true;
            });
            while (!answered) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * Calls);
}

// Sentences of a few languages, in turn.
const char* const Sentences[] = {
    "\xC2\xBF"
    "D\xC3\xB3nde est\xC3\xA1 el ni\xC3\xB1o? Est\xC3\xA1 en la casa de su abuela.",
    "\xE6\x88\x91\xE4\xBB\xAC\xE4\xBB\x8A\xE5\xA4\xA9\xE4\xB8\x8B\xE5\x8D\x88\xE5\x8E\xBB"
    "\xE5\x9B\xBE\xE4\xB9\xA6\xE9\xA6\x86\xE7\x9C\x8B\xE4\xB9\xA6\xE3\x80\x82",
    "The little boy went to school with his sister this morning.",
    "Le petit gar\xC3\xA7on est all\xC3\xA9 \xC3\xA0 l'\xC3\xA9"
    "cole avec sa s\xC5\x93ur ce matin.",
};

void BM_Cld2Identify(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < Calls; ++i) {
            benchmark::DoNotOptimize(
                LsLanguageDetect::TableCode(Sentences[i % std::size(Sentences)]));
        }
    }
    state.SetItemsProcessed(state.iterations() * Calls);
}

// One word from English into Spanish through the engine, 100 times: each
// takes about a tenth of a second.
void BM_ApyOneWord(benchmark::State& state) {
    if (!ApertiumServer::Installed()) {
        state.SkipWithError("apertium-apy is not installed");
        return;
    }
    const ApertiumServer apy;
    const std::string loopback = LsTranslateSettings::ServiceAddress();
    ::setenv("LS_SERVICE_ADDRESS", apy.Address().c_str(), 1);
    ::setenv("LS_SERVICE_API", "apertium", 1);
    TLsGoogleTranslate client;
    ::setenv("LS_SERVICE_ADDRESS", loopback.c_str(), 1);
    ::unsetenv("LS_SERVICE_API");
    client.SetToLanguage(LsGoogleTranslate::IndexOfCode("es"));
    for (auto _ : state) {
        for (int i = 0; i < ApyCalls; ++i) {
            benchmark::DoNotOptimize(client.TranslateUtf8("hello"));
        }
    }
    state.SetItemsProcessed(state.iterations() * ApyCalls);
}

std::size_t Append(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

void BM_PlainCurlGet(benchmark::State& state) {
    const std::string url = LsTranslateSettings::ServiceAddress() + Path +
                            "?v=1.0&q=" + LsGoogleTranslate::EncodeUrlText("hello world") +
                            "&langpair=en%7Czh-CN";
    CURL* curl = curl_easy_init();
    std::string body;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    for (auto _ : state) {
        for (int i = 0; i < Calls; ++i) {
            body.clear();
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            benchmark::DoNotOptimize(curl_easy_perform(curl));
        }
    }
    curl_easy_cleanup(curl);
    state.SetItemsProcessed(state.iterations() * Calls);
}

BENCHMARK(BM_Translate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslateThroughWorker)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCurlGet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cld2Identify)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApyOneWord)->Unit(benchmark::kMillisecond)->Iterations(1);

// Keeps the best time per iteration of each benchmark, for the ratio.
class BestTimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                double& best =
                    Best.try_emplace(run.run_name.function_name, std::numeric_limits<double>::max())
                        .first->second;
                best = std::min(best, run.real_accumulated_time / run.iterations);
            }
        }
    }
    std::map<std::string, double> Best;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QCoreApplication application(argc, argv);
    LoopbackServer server;
    server.Answer(Path,
                  {CodePage::AnsiToUtf8(R"({"responseData": {"translatedText": "你好，世界"}, )"
                                        R"("responseDetails": null, "responseStatus": 200})")});
    ::setenv("LS_SERVICE_ADDRESS", server.Address().c_str(), 1);
    ::unsetenv("LS_SERVICE_API");
    BestTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&reporter](const char* name, const char* reference, const char* what) {
        const auto first = reporter.Best.find(name);
        const auto second = reporter.Best.find(reference);
        if (first != reporter.Best.end() && second != reporter.Best.end()) {
            std::printf("%s: %.3f (%.1f ms / %.1f ms)\n", what, first->second / second->second,
                        first->second * 1e3, second->second * 1e3);
        }
    };
    ratio("BM_Translate", "BM_PlainCurlGet", "TranslateUtf8 / plain libcurl, 1,000 requests");
    ratio("BM_TranslateThroughWorker", "BM_PlainCurlGet",
          "through the worker / plain libcurl, 1,000 requests");
    const auto cld2 = reporter.Best.find("BM_Cld2Identify");
    const auto apy = reporter.Best.find("BM_ApyOneWord");
    if (cld2 != reporter.Best.end() && apy != reporter.Best.end()) {
        const double cld2Text = cld2->second / Calls;
        const double apyText = apy->second / ApyCalls;
        std::printf("A text: CLD2 %.1f us, APY one word %.1f ms (%.0f times CLD2's)\n",
                    cld2Text * 1e6, apyText * 1e3, apyText / cld2Text);
    }
    benchmark::Shutdown();
}
