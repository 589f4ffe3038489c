#pragma once
// A worker thread in the manner of the class library's: Execute runs on the
// thread, Synchronize runs a call on the main thread (through the Qt event
// loop) and waits for it, Terminate asks the thread to end. A thread that
// frees itself may end the moment it is terminated, so Terminate must be
// the last thing anyone does with it. An exception that ends Execute is kept
// for whoever waits for the thread.

#include "platform/vcl/Classes.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The threads whose code lives in one library: the library waits for them
// before it is unmapped. Shared by the threads, so that ending never touches
// the library's memory.
class TThreadGroup {
public:
    static std::shared_ptr<TThreadGroup> Create();

    // True when no thread of the group runs any more, at the latest after
    // `bound`.
    bool WaitFor(std::chrono::milliseconds bound);

private:
    friend class TThread;
    void Enter();
    void Leave();

    std::mutex FLock;
    std::condition_variable FEnded;
    int FRunning = 0;
};

class TThread : public TObject {
public:
    explicit TThread(bool createSuspended, std::shared_ptr<TThreadGroup> group = nullptr);
    ~TThread() override;
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Start();
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // Waits until Execute has returned, then raises again the exception it
    // ended with, if any. At once for a thread never started. Not for a
    // thread that frees itself: it may be gone.
    void WaitFor();
    // The exception Execute ended with, null for none; read after WaitFor.
    std::exception_ptr FatalException() const { return FFatalException; }

    // Freed by its own thread once Execute has returned; what Execute raised
    // goes with it.
    bool FreeOnTerminate = false;

protected:
    virtual void Execute() = 0;
    // Called by Terminate, on the terminating thread, to wake the worker
    // wherever it waits.
    virtual void TerminatedSet() {}

    // Runs `method` on the main thread and waits until it has run. Returns
    // false without (or without waiting for) running it once terminated.
    bool Synchronize(std::function<void()> method);
    // Runs `method` on the main thread later and returns at once. Once the
    // thread is terminated it never runs: Terminate drops it then, while
    // its code is surely loaded.
    void Queue(std::function<void()> method);

private:
    struct TSyncCall;

    void Run();

    std::shared_ptr<TThreadGroup> FGroup;
    std::atomic<bool> FTerminated = false;
    bool FStarted = false;
    // Held by Terminate: the thread frees itself only after it has let go.
    std::mutex FTerminateLock;
    std::shared_ptr<TSyncCall> FPendingCall;
    std::vector<std::shared_ptr<TSyncCall>> FQueuedCalls;
    std::mutex FEndLock;
    std::condition_variable FEnded;
    bool FFinished = false;
    std::exception_ptr FFatalException;
};
