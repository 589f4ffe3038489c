// 1,000 Translate calls of the client against the same 1,000 GETs made with
// plain libcurl on one reused handle, both against one loopback server that
// answers as the translation service does. Prints the ratio of the two at
// the end: what the client adds to a request (building the URL, decoding
// the body into GBK, reading the JSON). For steady figures:
//   bench_translate --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true

#include "addin/translate/LsGoogleTranslate.h"
#include "addin/translate/UrlText.h"
#include "platform/winapi/CodePage.h"
#include "support/LoopbackServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <stdlib.h>

#include <cstdio>
#include <limits>
#include <map>

namespace {

constexpr int Calls = 1000;
const std::string Path = "/ajax/services/language/translate";

void BM_Translate(benchmark::State& state) {
    TLsGoogleTranslate client;
    for (auto _ : state) {
        for (int i = 0; i < Calls; ++i) {
            benchmark::DoNotOptimize(client.Translate("hello world"));
        }
    }
    state.SetItemsProcessed(state.iterations() * Calls);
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
BENCHMARK(BM_PlainCurlGet)->Unit(benchmark::kMillisecond);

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
    LoopbackServer server;
    server.Answer(Path,
                  {CodePage::AnsiToUtf8(R"({"responseData": {"translatedText": "你好，世界"}, )"
                                        R"("responseDetails": null, "responseStatus": 200})")});
    ::setenv("LS_SERVICE_ADDRESS", server.Address().c_str(), 1);
    ::unsetenv("LS_SERVICE_API");
    BestTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto client = reporter.Best.find("BM_Translate");
    const auto plain = reporter.Best.find("BM_PlainCurlGet");
    if (client != reporter.Best.end() && plain != reporter.Best.end()) {
        std::printf("Translate / plain libcurl, 1,000 requests: %.3f (%.1f ms / %.1f ms)\n",
                    client->second / plain->second, client->second * 1e3, plain->second * 1e3);
    }
    benchmark::Shutdown();
}
