// A translator window whose service answers 50 MB of valid JSON (past the
// request's limit) or 3 MB (within it, past the result box's): the time
// from the answer's first byte to the error in the error display, and the
// process's peak memory. The server makes its answer as it sends it, so the
// memory is the window's. Run it where the window is laid out for real:
//   xvfb-run -a env QT_QPA_PLATFORM=xcb bench_large_answer

#include "addin/translate/LsFrmTranslate.h"
#include "platform/vcl/Forms.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <QApplication>
#include <QPushButton>
#include <QtTest/QTest>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t ChunkBytes = 64u << 10;

// Answers every translation with that many bytes of JSON, made chunk by
// chunk.
class LargeAnswerServer {
public:
    explicit LargeAnswerServer(std::size_t answerBytes) {
        FServer.Get(
            ".*", [this, answerBytes](const httplib::Request&, httplib::Response& response) {
                FirstByte.store(Clock::now().time_since_epoch().count());
                response.set_chunked_content_provider(
                    "application/json", [answerBytes](std::size_t offset, httplib::DataSink& sink) {
                        static const std::string head = R"({"responseData": {"translatedText": ")";
                        static const std::string chunk(ChunkBytes, 'a');
                        if (offset == 0) {
                            return sink.write(head.data(), head.size());
                        }
                        if (offset >= answerBytes) {
                            sink.write("\"}}", 3);
                            sink.done();
                            return true;
                        }
                        return sink.write(chunk.data(), chunk.size());
                    });
            });
        FPort = FServer.bind_to_any_port("127.0.0.1");
        FThread = std::thread([this] { FServer.listen_after_bind(); });
    }
    ~LargeAnswerServer() {
        FServer.stop();
        FThread.join();
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(FPort); }

    std::atomic<Clock::rep> FirstByte{0};

private:
    httplib::Server FServer;
    int FPort = 0;
    std::thread FThread;
};

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LargeAnswerToError(benchmark::State& state) {
    LargeAnswerServer server(static_cast<std::size_t>(state.range(0)) << 20);
    ::setenv("LS_SERVICE_ADDRESS", server.Address().c_str(), 1);
    ::setenv("LS_PROBE_ADDRESS", server.Address().c_str(), 1);
    ::unsetenv("LS_SERVICE_API");
    Clock::time_point shown;
    std::string error;
    Application->SetExceptionDisplay([&](const std::string& message) {
        shown = Clock::now();
        error = message;
    });
    auto* window = new TFormTranslate();
    window->show();
    QApplication::processEvents();
    double arrivalToError = 0;
    for (auto _ : state) {
        error.clear();
        QTest::mouseClick(window->Button1, Qt::LeftButton);
        QApplication::processEvents();
        const Clock::time_point first{Clock::duration(server.FirstByte.load())};
        arrivalToError = std::chrono::duration<double, std::milli>(shown - first).count();
    }
    window->close();
    QApplication::processEvents();
    Application->SetExceptionDisplay(nullptr);
    if (error.empty()) {
        state.SkipWithError("no error was shown");
    }
    state.counters["arrival_to_error_ms"] = arrivalToError;
    state.counters["peak_MB"] = PeakMegabytes();
    state.SetLabel(error.substr(0, 60));
}

BENCHMARK(BM_LargeAnswerToError)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(50)->Arg(3);

}  // namespace
