#pragma once
// The translator's requests on a worker thread of their own, so that a slow
// or silent service never holds the IDE. One job runs at a time on the
// worker's own client; its answer reaches the main thread. A cancelled job
// ends its request at once and hands back nothing, and so does every job
// still under way when the worker is destroyed.

#include "addin/translate/LsTranslateSettings.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

class TLsGoogleTranslate;

class TTranslateWorker {
public:
    // What a job asks of the client, on the worker: an answer in UTF-8.
    using TJob = std::function<std::string(TLsGoogleTranslate& client)>;
    // On the main thread: the answer, or the job's failure (answer empty).
    using TDone = std::function<void(const std::string& answer, std::exception_ptr error)>;

    explicit TTranslateWorker(const LsTranslateSettings::TService& service);
    // Cancels the job under way; the thread ends on its own.
    ~TTranslateWorker();
    TTranslateWorker(const TTranslateWorker&) = delete;
    TTranslateWorker& operator=(const TTranslateWorker&) = delete;

    // Cancels the job under way, if any, and starts `job`.
    void Run(TJob job, TDone done);
    void Cancel();

private:
    struct TJobs;
    class TThread;

    std::shared_ptr<TJobs> FJobs;
    TThread* FThread;
};
