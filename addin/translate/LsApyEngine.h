#pragma once
// Apertium's APY server run by the translator itself, for a machine that has
// it installed and names no other service. The engine opens a listening
// socket on 127.0.0.1 and hands it to APY's loopback launcher, so the
// address is known, and connections queue there, before APY serves; APY
// says when it serves through systemd's notification protocol. APY runs in
// a process group of its own, which ends with the engine, and APY with this
// process however it ends (the parent-death signal).

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

class TApyEngine {
public:
    // Whether APY's Python package and the modes of a language pair are
    // installed.
    static bool Installed();

    // Starts `launcher` (apertium-apy-loopback) with the installed pairs.
    // Returns at once: APY takes seconds before it serves. Raises Exception
    // when no loopback socket is to be had.
    explicit TApyEngine(const std::string& launcher);
    ~TApyEngine();
    TApyEngine(const TApyEngine&) = delete;
    TApyEngine& operator=(const TApyEngine&) = delete;

    // "http://127.0.0.1:<port>"
    std::string Address() const;

    bool Ready() const;
    // True once APY has ended, stopped or not.
    bool Ended() const;
    // True once APY serves; false as soon as it has ended, `stop` is
    // requested or `bound` has passed.
    bool WaitUntilReady(std::chrono::milliseconds bound, std::stop_token stop = {});

    // Ends APY and its translation pipelines and waits for APY; at once when
    // it has ended already.
    void Stop();

private:
    enum class TState { Starting, Ready, Ended };

    // On FThread: starts APY, follows it until it ends, and reaps it. The
    // parent-death signal follows the thread that forked, so this thread
    // lives as long as APY.
    void Run();
    pid_t Spawn();
    // True at APY's "READY=1"; false once the process `ended` watches ends.
    bool AwaitReadyMessage(int ended);

    int FListen;
    int FNotify;
    int FPort;
    std::vector<std::string> FArguments;
    std::vector<std::string> FEnvironment;

    mutable std::mutex FLock;
    std::condition_variable_any FChanged;
    TState FState = TState::Starting;
    bool FStopping = false;
    pid_t FProcess = 0;  // the group's leader until it is reaped
    std::once_flag FStopped;
    std::thread FThread;
};

namespace LsApyEngine {

inline constexpr const char* LauncherName = "apertium-apy-loopback";
inline constexpr const char* PairsFolder = "/usr/share/apertium/modes";

// The translator's own engine: started at the first call where APY is
// installed and its launcher lies beside this library, and again at a call
// after it has ended; null elsewhere. It ends when the library is unloaded
// or the program exits.
std::shared_ptr<TApyEngine> Own();

}  // namespace LsApyEngine
