#include "addin/translate/LsTranslateWorker.h"

#include "addin/translate/LsCheckInternet.h"
#include "addin/translate/LsGoogleTranslate.h"
#include "platform/vcl/Thread.h"

#include <condition_variable>
#include <mutex>
#include <optional>

// Shared by the worker and its thread, which may outlive it.
struct TTranslateWorker::TJobs {
    struct TPending {
        int Id;
        TJob Job;
        TDone Done;
    };

    explicit TJobs(const LsTranslateSettings::TService& service) : Client(service) {}

    // True while job `id` is neither cancelled nor replaced.
    bool Wanted(int id) {
        std::lock_guard lock(Lock);
        return id > CancelledUpTo;
    }

    std::mutex Lock;
    std::condition_variable Wake;
    std::optional<TPending> Next;
    int LastId = 0;
    int Running = 0;  // the job on the worker, 0 for none
    int CancelledUpTo = 0;
    bool Stopping = false;
    TLsGoogleTranslate Client;
};

class TTranslateWorker::TThread : public ::TThread {
public:
    explicit TThread(std::shared_ptr<TJobs> jobs)
        : ::TThread(true, LsCheckInternet::WorkerGroup()), FJobs(std::move(jobs)) {
        FreeOnTerminate = true;
    }

protected:
    void Execute() override {
        while (std::optional<TJobs::TPending> pending = Take()) {
            std::string answer;
            std::exception_ptr error;
            try {
                answer = pending->Job(FJobs->Client);
            } catch (...) {
                error = std::current_exception();
            }
            {
                std::lock_guard lock(FJobs->Lock);
                FJobs->Running = 0;
            }
            // Checked again on the main thread, where a cancel comes from.
            // Queued, not waited for: the worker is free for the next job.
            Queue([jobs = FJobs, id = pending->Id, done = std::move(pending->Done),
                   answer = std::move(answer), error] {
                if (jobs->Wanted(id)) {
                    done(answer, error);
                }
            });
        }
    }

    void TerminatedSet() override {
        std::lock_guard lock(FJobs->Lock);
        FJobs->Stopping = true;
        FJobs->Client.Abort();
        FJobs->Wake.notify_all();
    }

private:
    // The next job, once there is one; nullopt once stopped.
    std::optional<TJobs::TPending> Take() {
        std::unique_lock lock(FJobs->Lock);
        FJobs->Wake.wait(lock, [this] { return FJobs->Stopping || FJobs->Next; });
        if (FJobs->Stopping) {
            return std::nullopt;
        }
        std::optional<TJobs::TPending> pending = std::move(FJobs->Next);
        FJobs->Next.reset();
        FJobs->Running = pending->Id;
        FJobs->Client.Resume();
        return pending;
    }

    const std::shared_ptr<TJobs> FJobs;
};

TTranslateWorker::TTranslateWorker(const LsTranslateSettings::TService& service)
    : FJobs(std::make_shared<TJobs>(service)), FThread(new TThread(FJobs)) {
    FThread->Start();
}

// The thread may free itself at once: it is not touched afterwards.
TTranslateWorker::~TTranslateWorker() {
    Cancel();
    FThread->Terminate();
}

void TTranslateWorker::Run(TJob job, TDone done) {
    Cancel();
    std::lock_guard lock(FJobs->Lock);
    FJobs->Next = TJobs::TPending{++FJobs->LastId, std::move(job), std::move(done)};
    FJobs->Wake.notify_all();
}

void TTranslateWorker::Cancel() {
    std::lock_guard lock(FJobs->Lock);
    FJobs->CancelledUpTo = FJobs->LastId;
    FJobs->Next.reset();
    if (FJobs->Running != 0) {
        FJobs->Client.Abort();
    }
}
