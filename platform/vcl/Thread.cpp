#include "platform/vcl/Thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <thread>
#include <utility>

// A call for the main thread, waited for or queued. Shared with the queued
// event, which may run after the thread has gone.
struct TThread::TSyncCall {
    std::mutex Lock;
    std::condition_variable Done;
    std::function<void()> Method;
    bool Finished = false;
    bool Cancelled = false;

    void Run() {
        std::function<void()> method;
        {
            std::lock_guard lock(Lock);
            if (Cancelled) {
                return;
            }
            method = std::move(Method);
        }
        // Unlocked: the method may terminate its own thread.
        method();
        std::lock_guard lock(Lock);
        Finished = true;
        Done.notify_all();
    }

    // Drops the method now, while its code is surely still loaded.
    void Cancel() {
        std::function<void()> dropped;
        std::lock_guard lock(Lock);
        Cancelled = true;
        dropped = std::move(Method);
        Done.notify_all();
    }
};

std::shared_ptr<TThreadGroup> TThreadGroup::Create() {
    return std::make_shared<TThreadGroup>();
}

bool TThreadGroup::WaitFor(std::chrono::milliseconds bound) {
    std::unique_lock lock(FLock);
    return FEnded.wait_for(lock, bound, [this] { return FRunning == 0; });
}

void TThreadGroup::Enter() {
    std::lock_guard lock(FLock);
    ++FRunning;
}

void TThreadGroup::Leave() {
    std::lock_guard lock(FLock);
    --FRunning;
    FEnded.notify_all();
}

TThread::TThread(bool createSuspended, std::shared_ptr<TThreadGroup> group)
    : FGroup(std::move(group)) {
    if (!createSuspended) {
        Start();
    }
}

TThread::~TThread() = default;

void TThread::Start() {
    if (std::exchange(FStarted, true)) {
        return;
    }
    if (FGroup) {
        FGroup->Enter();
    }
    std::thread([this] { Run(); }).detach();
}

// Everything after the object is gone is this file's code: the library of a
// derived class may be unloaded as soon as the group has been left.
void TThread::Run() {
    std::exception_ptr fatal;
    try {
        Execute();
    } catch (...) {
        // A worker's failure ends the worker, never the program.
        fatal = std::current_exception();
    }
    std::shared_ptr<TThreadGroup> group = FGroup;
    if (FreeOnTerminate) {
        { std::lock_guard wait(FTerminateLock); }
        delete this;
    } else {
        // Notified under the lock: the waiter may free the thread as soon as
        // it sees the end, so nothing here touches it afterwards.
        std::lock_guard lock(FEndLock);
        FFatalException = std::move(fatal);
        FFinished = true;
        FEnded.notify_all();
    }
    if (group) {
        group->Leave();
    }
}

void TThread::WaitFor() {
    if (!FStarted) {
        return;
    }
    std::unique_lock lock(FEndLock);
    FEnded.wait(lock, [this] { return FFinished; });
    if (FFatalException) {
        std::rethrow_exception(FFatalException);
    }
}

void TThread::Queue(std::function<void()> method) {
    auto call = std::make_shared<TSyncCall>();
    call->Method = std::move(method);
    {
        std::lock_guard lock(FTerminateLock);
        if (FTerminated) {
            return;
        }
        std::erase_if(FQueuedCalls, [](const std::shared_ptr<TSyncCall>& queued) {
            std::lock_guard callLock(queued->Lock);
            return queued->Finished;
        });
        FQueuedCalls.push_back(call);
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [call] { call->Run(); }, Qt::QueuedConnection);
}

void TThread::Terminate() {
    std::lock_guard lock(FTerminateLock);
    FTerminated = true;
    if (FPendingCall) {
        FPendingCall->Cancel();
    }
    for (const std::shared_ptr<TSyncCall>& queued : FQueuedCalls) {
        queued->Cancel();
    }
    TerminatedSet();
}

bool TThread::Synchronize(std::function<void()> method) {
    auto call = std::make_shared<TSyncCall>();
    call->Method = std::move(method);
    {
        std::lock_guard lock(FTerminateLock);
        if (FTerminated) {
            return false;
        }
        FPendingCall = call;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [call] { call->Run(); }, Qt::QueuedConnection);
    bool finished = false;
    {
        std::unique_lock lock(call->Lock);
        call->Done.wait(lock, [&] { return call->Finished || call->Cancelled; });
        finished = call->Finished;
    }
    std::lock_guard lock(FTerminateLock);
    FPendingCall.reset();
    return finished;
}
