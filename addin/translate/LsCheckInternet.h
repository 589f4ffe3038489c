#pragma once
// Unit LsCheckInternet: a component that watches whether the machine reaches
// the web. Its worker probes an address at an interval and hands each result
// to the main thread, where it becomes an event: one for the first result
// after the start, one for every later change. Where the translator's own
// engine serves, the first probe waits until the engine has started.

#include "addin/translate/LsTranslateSettings.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Thread.h"

#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

using TConnectionStatusEvent = std::function<void(TObject* sender, bool isConnected)>;

class TLsCheckInternetConnect;

class TCheckThread : public TThread {
public:
    // `engine`, when not null, is the service's own engine, started.
    TCheckThread(const std::string& url, std::uint32_t timeOut, std::shared_ptr<TApyEngine> engine);

    void SetUrl(const std::string& url);
    void SetTimeOut(std::uint32_t timeOut);
    void SetInterval(std::int32_t interval);
    bool Enabled();
    void SetEnabled(bool enabled);

    // The latest probe result; read by the main thread during OnCheck.
    bool Result() const { return FResult; }

    TNotifyEvent OnCheck;
    TLsCheckInternetConnect* FOwner = nullptr;

protected:
    void Execute() override;
    void TerminatedSet() override;

private:
    // Sleeps until the next probe is due; false when terminated meanwhile.
    bool WaitForProbe(std::unique_lock<std::mutex>& lock);
    bool CheckUrl(const std::string& url, std::uint32_t timeOut);
    bool IsModemConnection();

    std::mutex FLock;  // guards everything below but FResult
    std::condition_variable FWake;
    std::string FUrl;
    std::uint32_t FTimeOut;
    std::int32_t FInterval = 0;
    bool FEnabled = false;
    bool FFirstProbe = true;
    std::chrono::steady_clock::time_point FMark;
    void* FProbeSession = nullptr;  // the probe under way, closed to abort it
    bool FResult = false;
    const std::shared_ptr<TApyEngine> FEngine;
    std::stop_source FStop;  // ends a wait for the engine
};

class TLsCheckInternetConnect : public QObject {
    Q_OBJECT
public:
    // The owner destroys the monitor with itself unless it was freed before.
    // It probes the service the settings give, or `service`.
    explicit TLsCheckInternetConnect(QObject* owner);
    TLsCheckInternetConnect(QObject* owner, const LsTranslateSettings::TService& service);
    // Stops the worker and lets it end on its own.
    ~TLsCheckInternetConnect() override;

    // True while the translator's own engine, which the probe asks, has
    // not started serving yet.
    bool EngineStarting() const;

    bool Enabled() const;
    void SetEnabled(bool value);
    const std::string& Url() const { return FUrl; }
    void SetUrl(const std::string& value);
    std::int32_t Interval() const { return FInterval; }
    // Values below 1000 ms are ignored.
    void SetInterval(std::int32_t value);
    std::uint32_t TimeOut() const { return FTimeOut; }
    void SetTimeOut(std::uint32_t value);

    TConnectionStatusEvent OnConnectionStatusChanged;
    TConnectionStatusEvent OnConnectionStatus;

private:
    friend class TCheckThread;
    void CheckDone(TObject* sender);

    TCheckThread* FThread;
    std::string FUrl;
    std::int32_t FInterval;
    std::uint32_t FTimeOut;
    std::shared_ptr<TApyEngine> FEngine;
    // Written by the worker before its second probe, read here afterwards.
    std::atomic<bool> FFirstCheck = false;
    bool FLastResult = false;
};

namespace LsCheckInternet {

// True once no worker of this library runs any more, at the latest after
// `bound`. The library's unload waits for them the same way.
bool WaitForWorkers(std::chrono::milliseconds bound);
// The group every worker of this library joins, so that the wait covers it.
std::shared_ptr<TThreadGroup> WorkerGroup();

}  // namespace LsCheckInternet
