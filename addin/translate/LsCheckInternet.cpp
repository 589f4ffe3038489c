#include "addin/translate/LsCheckInternet.h"

#include "addin/translate/LsApyEngine.h"
#include "addin/translate/LsTranslateSettings.h"
#include "platform/net/WinInet.h"
#include "platform/vcl/Forms.h"

namespace {

constexpr const char* kAgent = "XNetDetect v2.1";
constexpr DWORD kOpenFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                             INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_AUTO_REDIRECT;
// A server that accepts the connection but never answers must not hold a
// probe for ever: past the connect timeout and this, the probe gives False.
constexpr DWORD kAnswerLimit = 5000;
constexpr std::uint32_t kDefaultTimeOut = 500;
constexpr std::int32_t kDefaultInterval = 5000;
constexpr std::int32_t kMinInterval = 1000;
// How long the first probe waits for the translator's own engine to serve.
constexpr std::chrono::seconds kEngineStartLimit{60};
// A stopped worker ends within a moment; the bound only keeps a wedged one
// from hanging the unload.
constexpr std::chrono::seconds kWorkersEndBound{10};

// The workers run this library's code: its unload waits for them.
struct TLibraryWorkers {
    std::shared_ptr<TThreadGroup> Group = TThreadGroup::Create();
    ~TLibraryWorkers() { Group->WaitFor(kWorkersEndBound); }
} Workers;

}  // namespace

TCheckThread::TCheckThread(const std::string& url, std::uint32_t timeOut,
                           std::shared_ptr<TApyEngine> engine)
    : TThread(true, Workers.Group), FUrl(url), FTimeOut(timeOut), FEngine(std::move(engine)) {
    FreeOnTerminate = true;
}

void TCheckThread::SetUrl(const std::string& url) {
    std::lock_guard lock(FLock);
    FUrl = url;
}

void TCheckThread::SetTimeOut(std::uint32_t timeOut) {
    std::lock_guard lock(FLock);
    FTimeOut = timeOut;
}

void TCheckThread::SetInterval(std::int32_t interval) {
    std::lock_guard lock(FLock);
    FInterval = interval;
    FWake.notify_all();
}

bool TCheckThread::Enabled() {
    std::lock_guard lock(FLock);
    return FEnabled;
}

void TCheckThread::SetEnabled(bool enabled) {
    std::lock_guard lock(FLock);
    FEnabled = enabled;
    FWake.notify_all();
}

void TCheckThread::Execute() {
    std::unique_lock lock(FLock);
    FMark = std::chrono::steady_clock::now();
    while (WaitForProbe(lock)) {
        if (!FFirstProbe) {
            FOwner->FFirstCheck = false;
        }
        const std::string url = FUrl;
        const std::uint32_t timeOut = FTimeOut;
        const bool firstProbe = FFirstProbe;
        lock.unlock();
        // The translator's own engine takes seconds to start: the first probe
        // waits for it here, on the worker, instead of finding it absent.
        if (firstProbe && FEngine) {
            FEngine->WaitUntilReady(kEngineStartLimit, FStop.get_token());
        }
        const bool result = CheckUrl(url, timeOut);
        if (Terminated()) {
            return;
        }
        FResult = result;
        if (!Synchronize([this] { GuardedCall([this] { OnCheck(this); }); })) {
            return;
        }
        lock.lock();
        FMark = std::chrono::steady_clock::now();
        FFirstProbe = false;
    }
}

// Paused, it sleeps until resumed; running, until the interval since the
// mark has passed, measured against the interval of the moment.
bool TCheckThread::WaitForProbe(std::unique_lock<std::mutex>& lock) {
    while (!Terminated()) {
        if (!FEnabled) {
            FWake.wait(lock);
            continue;
        }
        if (FFirstProbe) {
            return true;
        }
        const auto due = FMark + std::chrono::milliseconds(FInterval);
        if (std::chrono::steady_clock::now() >= due) {
            return true;
        }
        FWake.wait_until(lock, due);
    }
    return false;
}

void TCheckThread::TerminatedSet() {
    FStop.request_stop();
    HINTERNET session = nullptr;
    {
        std::lock_guard lock(FLock);
        session = FProbeSession;
        FWake.notify_all();
    }
    if (session) {
        InternetCloseHandle(session);
    }
}

bool TCheckThread::IsModemConnection() {
    DWORD flags = 0;
    return InternetGetConnectedState(&flags, 0) && (flags & INTERNET_CONNECTION_MODEM) != 0;
}

bool TCheckThread::CheckUrl(const std::string& url, std::uint32_t timeOut) {
    const DWORD access =
        IsModemConnection() ? INTERNET_OPEN_TYPE_DIRECT : INTERNET_OPEN_TYPE_PRECONFIG;
    HINTERNET session = InternetOpenA(kAgent, access, nullptr, nullptr, 0);
    {
        // Registered before the stop can look for it, or not started at all.
        std::lock_guard lock(FLock);
        if (Terminated()) {
            InternetCloseHandle(session);
            return false;
        }
        FProbeSession = session;
    }
    const DWORD connectTimeout = timeOut;
    InternetSetOptionA(session, INTERNET_OPTION_CONNECT_TIMEOUT, &connectTimeout,
                       sizeof connectTimeout);
    InternetSetOptionA(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &kAnswerLimit,
                       sizeof kAnswerLimit);
    const bool answered = InternetOpenUrlA(session, url.c_str(), nullptr, 0, kOpenFlags, 0);
    {
        std::lock_guard lock(FLock);
        FProbeSession = nullptr;
    }
    InternetCloseHandle(session);
    return answered;
}

TLsCheckInternetConnect::TLsCheckInternetConnect(QObject* owner)
    : TLsCheckInternetConnect(owner, LsTranslateSettings::Service()) {}

TLsCheckInternetConnect::TLsCheckInternetConnect(QObject* owner,
                                                 const LsTranslateSettings::TService& service)
    : QObject(owner),
      FUrl(service.ProbeAddress),
      FInterval(kDefaultInterval),
      FTimeOut(kDefaultTimeOut),
      FEngine(service.Engine) {
    FThread = new TCheckThread(FUrl, kDefaultTimeOut, FEngine);
    FThread->SetInterval(FInterval);
    FThread->FOwner = this;
    FThread->OnCheck = [this](TObject* sender) { CheckDone(sender); };
    FFirstCheck = true;
    FThread->SetEnabled(true);
    FThread->Start();
}

// The worker may free itself at once: it is not touched afterwards.
TLsCheckInternetConnect::~TLsCheckInternetConnect() {
    FThread->Terminate();
}

bool TLsCheckInternetConnect::EngineStarting() const {
    return FEngine && !FEngine->Ready();
}

bool TLsCheckInternetConnect::Enabled() const {
    return FThread->Enabled();
}

void TLsCheckInternetConnect::SetEnabled(bool value) {
    if (value != Enabled()) {
        FThread->SetEnabled(value);
    }
}

void TLsCheckInternetConnect::SetUrl(const std::string& value) {
    if (value != FUrl) {
        FUrl = value;
        FThread->SetUrl(value);
    }
}

void TLsCheckInternetConnect::SetInterval(std::int32_t value) {
    if (value >= kMinInterval && value != FInterval) {
        FInterval = value;
        FThread->SetInterval(value);
    }
}

void TLsCheckInternetConnect::SetTimeOut(std::uint32_t value) {
    if (value != FTimeOut) {
        FTimeOut = value;
        FThread->SetTimeOut(value);
    }
}

// The event goes last: its handler may destroy the monitor.
void TLsCheckInternetConnect::CheckDone(TObject* sender) {
    const bool result = FThread->Result();
    if (FFirstCheck) {
        FLastResult = result;
        if (OnConnectionStatus) {
            OnConnectionStatus(sender, result);
        }
        return;
    }
    if (result != FLastResult) {
        FLastResult = result;
        if (OnConnectionStatusChanged) {
            OnConnectionStatusChanged(sender, result);
        }
    }
}

namespace LsCheckInternet {

bool WaitForWorkers(std::chrono::milliseconds bound) {
    return Workers.Group->WaitFor(bound);
}

std::shared_ptr<TThreadGroup> WorkerGroup() {
    return Workers.Group;
}

}  // namespace LsCheckInternet
