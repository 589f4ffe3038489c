// The worker thread: Synchronize through the event loop, Terminate from the
// main thread, self-freeing and the group its library waits on, and the
// exception of a worker that someone waits for.

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Thread.h"
#include "support/EventWait.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QThread>
#include <functional>
#include <string>

namespace {

using std::chrono::milliseconds;

// What the thread did, kept by the test past the thread's end.
struct Seen {
    std::mutex Lock;
    std::condition_variable Changed;
    bool AboutToSynchronize = false;
    bool Returned = false;
    bool Synchronized = false;
    int Runs = 0;
    bool RanOnMainThread = false;
    bool Freed = false;

    // Blocks the calling thread, event loop and all, until `done` holds.
    template <class Done>
    void WaitUntil(Done done) {
        std::unique_lock lock(Lock);
        Changed.wait(lock, done);
    }

    template <class Change>
    void Note(Change change) {
        std::lock_guard lock(Lock);
        change();
        Changed.notify_all();
        WakeEventLoop();
    }
};

// Runs one Synchronize call (or one queued call), then waits until
// terminated; frees itself.
class SyncThread : public TThread {
public:
    SyncThread(std::shared_ptr<TThreadGroup> group, Seen& seen, bool queued = false)
        : TThread(true, std::move(group)), FSeen(seen), FQueued(queued) {
        FreeOnTerminate = true;
    }
    ~SyncThread() override {
        FSeen.Note([this] { FSeen.Freed = true; });
    }

protected:
    void Execute() override {
        FSeen.Note([this] { FSeen.AboutToSynchronize = true; });
        Seen& seen = FSeen;
        const auto call = [&seen] {
            const bool main = QThread::currentThread() == QCoreApplication::instance()->thread();
            seen.Note([&] {
                ++seen.Runs;
                seen.RanOnMainThread = main;
            });
        };
        bool synchronized = false;
        if (FQueued) {
            Queue(call);
        } else {
            synchronized = Synchronize(call);
        }
        FSeen.Note([&] {
            FSeen.Synchronized = synchronized;
            FSeen.Returned = true;
        });
        std::unique_lock lock(FLock);
        FWake.wait(lock, [this] { return Terminated(); });
    }
    void TerminatedSet() override {
        std::lock_guard lock(FLock);
        FWake.notify_all();
    }

private:
    Seen& FSeen;
    const bool FQueued;
    std::mutex FLock;
    std::condition_variable FWake;
};

TEST(ThreadTest, SynchronizeRunsTheCallOnTheMainThreadAndWaitsForIt) {
    auto group = TThreadGroup::Create();
    Seen seen;
    auto* thread = new SyncThread(group, seen);
    thread->Start();
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            std::lock_guard lock(seen.Lock);
            return seen.Returned;
        },
        milliseconds(5000)));
    EXPECT_EQ(seen.Runs, 1);
    EXPECT_TRUE(seen.RanOnMainThread);
    EXPECT_TRUE(seen.Synchronized);
    EXPECT_FALSE(group->WaitFor(milliseconds(0)));
    thread->Terminate();
    EXPECT_TRUE(group->WaitFor(milliseconds(5000)));
    EXPECT_TRUE(seen.Freed);
}

TEST(ThreadTest, TerminateEndsAWaitForTheMainThreadAndTheCallNeverRuns) {
    auto group = TThreadGroup::Create();
    Seen seen;
    auto* thread = new SyncThread(group, seen);
    thread->Start();
    // The main thread is busy here: no event runs until the thread has gone.
    seen.WaitUntil([&] { return seen.AboutToSynchronize; });
    thread->Terminate();
    EXPECT_TRUE(group->WaitFor(milliseconds(5000)));
    EXPECT_TRUE(seen.Freed);
    EXPECT_FALSE(seen.Synchronized);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.Runs, 0);
}

// A thread that has queued its call and gone on, while the main thread,
// busy here, has not run it yet.
class QueuedCallTest : public testing::Test {
protected:
    QueuedCallTest() : Thread(new SyncThread(Group, Observed, true)) {
        Thread->Start();
        Observed.WaitUntil([&] { return Observed.Returned; });
    }

    std::shared_ptr<TThreadGroup> Group = TThreadGroup::Create();
    Seen Observed;
    SyncThread* Thread;  // frees itself
};

// A queued call does not hold the thread: it has gone on before the main
// thread runs the call, which it then does.
TEST_F(QueuedCallTest, QueueReturnsAtOnceAndTheMainThreadRunsTheCallLater) {
    EXPECT_EQ(Observed.Runs, 0);
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            std::lock_guard lock(Observed.Lock);
            return Observed.Runs == 1;
        },
        milliseconds(5000)));
    EXPECT_TRUE(Observed.RanOnMainThread);
    Thread->Terminate();
    EXPECT_TRUE(Group->WaitFor(milliseconds(5000)));
}

// Terminated before the main thread got to it, a queued call never runs.
TEST_F(QueuedCallTest, TerminateDropsTheQueuedCallsThatHaveNotRun) {
    Thread->Terminate();
    EXPECT_TRUE(Group->WaitFor(milliseconds(5000)));
    QCoreApplication::processEvents();
    EXPECT_EQ(Observed.Runs, 0);
}

// Runs `body` as its Execute; waited for, never self-freeing.
class BodyThread : public TThread {
public:
    explicit BodyThread(std::function<void()> body) : TThread(true), FBody(std::move(body)) {}

protected:
    void Execute() override { FBody(); }

private:
    std::function<void()> FBody;
};

// What WaitFor raised, as "type: message"; "" when it returned.
std::string Raised(TThread& thread) {
    try {
        thread.WaitFor();
    } catch (const EConvertError& error) {
        return std::string("EConvertError: ") + error.what();
    } catch (const Exception& error) {
        return std::string("Exception: ") + error.what();
    } catch (const std::exception& error) {
        return std::string("std::exception: ") + error.what();
    } catch (...) {
        return "something else";
    }
    return "";
}

TEST(ThreadTest, WaitForRaisesWhatEndedTheWorkerOnTheWaitingThread) {
    const struct {
        const char* Name;
        std::function<void()> Body;
        std::string Raised;
    } cases[] = {
        {"returns", [] {}, ""},
        {"raises a conversion error",
         [] { throw EConvertError("'x' is not a valid integer value"); },
         "EConvertError: 'x' is not a valid integer value"},
        {"raises an Exception", [] { throw Exception("probe failed"); }, "Exception: probe failed"},
        {"raises a standard exception", [] { throw std::runtime_error("out of memory"); },
         "std::exception: out of memory"},
        {"raises an int", [] { throw 42; }, "something else"},
    };
    for (const auto& c : cases) {
        BodyThread thread(c.Body);
        thread.Start();
        EXPECT_EQ(Raised(thread), c.Raised) << c.Name;
        EXPECT_EQ(thread.FatalException() != nullptr, !c.Raised.empty()) << c.Name;
        // The exception stays with the thread: a second wait raises it again.
        EXPECT_EQ(Raised(thread), c.Raised) << c.Name;
    }
}

TEST(ThreadTest, WaitForAThreadNeverStartedReturnsAtOnce) {
    BodyThread thread([] { throw Exception("never runs"); });
    EXPECT_EQ(Raised(thread), "");
    EXPECT_EQ(thread.FatalException(), nullptr);
}

}  // namespace
