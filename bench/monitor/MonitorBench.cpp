// What open translator windows cost while idle: their monitors probe a
// loopback server every 5 s. Runs one window, then 20, each for a minute
// (or the seconds given as the first argument), and reports the process's
// CPU time against the limits: below 0.1 % of one core for one window,
// below 1 % for 20. The server runs in the process, so its share counts too.

#include "addin/translate/LsFrmTranslate.h"

#include <httplib.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A loop of its own: quitting the application would close the windows.
void RunEventLoop(int seconds) {
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
}

// True when the windows stayed below `limitPercent` of one core.
bool Measure(int windows, int seconds, double limitPercent, std::atomic<int>& probes) {
    std::vector<TFormTranslate*> open;
    for (int i = 0; i < windows; ++i) {
        open.push_back(new TFormTranslate());
        open.back()->show();
    }
    // Shown, painted and through the first probe before the clock starts.
    RunEventLoop(1);
    const int probesBefore = probes;
    const double start = ProcessCpuSeconds();
    RunEventLoop(seconds);
    const double used = ProcessCpuSeconds() - start;
    const double percent = 100.0 * used / seconds;
    for (TFormTranslate* window : open) {
        window->close();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool below = percent < limitPercent;
    std::printf(
        "%2d window(s), %d s: %d probes, %.1f ms CPU = %.4f %% of one core (limit %.1f %%): %s\n",
        windows, seconds, probes - probesBefore, used * 1000, percent, limitPercent,
        below ? "ok" : "TOO MUCH");
    return below;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    QApplication app(argc, argv);

    std::atomic<int> probes = 0;
    httplib::Server server;
    server.Get("/", [&probes](const httplib::Request&, httplib::Response& response) {
        ++probes;
        response.set_content("probe answer", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listening([&server] { server.listen_after_bind(); });
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    setenv("LS_PROBE_ADDRESS", url.c_str(), 1);
    setenv("no_proxy", "127.0.0.1", 1);

    const bool one = Measure(1, seconds, 0.1, probes);
    const bool twenty = Measure(20, seconds, 1.0, probes);
    server.stop();
    listening.join();
    return one && twenty ? EXIT_SUCCESS : EXIT_FAILURE;
}
