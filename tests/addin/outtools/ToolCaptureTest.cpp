/*
 * Runs real shell commands through TPipedProcess and TToolCapture and checks the lines, the kept
 * output, the drop count and the wait status they give. The fixture's Capture() starts the child,
 * moves the process into a capture, lets an optional callback act on it, then calls Take() from
 * the event loop until a batch carries End. Notify is set to WakeEventLoop so that the waiting
 * loop looks again when something arrives. The last two tests go round the fixture: one ends the
 * capture while its tool lives on, the other looks only at starts that fail.
 */
#include "addin/outtools/ToolCapture.h"

#include "support/EventWait.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Everything a run gave, batch after batch, up to its end.
struct CaptureRun {
    std::vector<std::string> Texts;
    std::size_t Dropped = 0;
    std::size_t LargestBatch = 0;
    // Stays empty until a batch brings the end, so a run that timed out leaves it empty.
    std::optional<TToolCapture::TEnd> End;
    std::string Output;
    bool OutputTooLong = false;
    pid_t Pid = -1;
};

// True once the tool's first line came.
bool WaitUntilItSpoke(TToolCapture& capture) {
    bool spoke = false;
    return RunEventsUntil(
        [&] {
            // `spoke` keeps its value because Take() hands the lines over, and a later look may
            // find none. Lines taken here never reach CaptureRun::Texts, so tests that use this
            // check the status instead.
            spoke = spoke || !capture.Take().Lines.empty();
            return spoke;
        },
        60s);
}

// Waits for the tool's first line, then asks it to stop.
void StopOnceItSpoke(TToolCapture& capture) {
    // A failed ASSERT leaves only this function: Stop() is then skipped, and Capture() still goes
    // on to its own wait.
    ASSERT_TRUE(WaitUntilItSpoke(capture));
    capture.Stop();
}

class ToolCaptureTest : public testing::Test {
protected:
    // Starts `sh -c script`; `before` may act on the capture before it ends.
    CaptureRun Capture(const std::string& script, TToolCapture::Options options = {},
                       const std::function<void(TToolCapture&)>& whileRunning = {}) {
        TPipedProcess::Options start;
        start.Program = "/bin/sh";
        start.Arguments = {"sh", "-c", script};
        // Output that is kept whole must not have errors mixed in, so the two share one pipe only
        // when it is not kept.
        start.MergeErrors = !options.KeepOutput;
        start.WithInput = !options.Input.empty();
        auto process = std::make_unique<TPipedProcess>();
        EXPECT_FALSE(TPipedProcess::Start(start, *process));
        CaptureRun run;
        // Read now, because the process is moved into the capture below.
        run.Pid = process->Pid();
        options.Notify = WakeEventLoop;
        TToolCapture capture(std::move(process), std::move(options), TThreadGroup::Create());
        capture.Start();
        if (whileRunning) {
            whileRunning(capture);
        }
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(RunEventsUntil(
            [&] {
                TToolCapture::TBatch batch = capture.Take();
                run.LargestBatch = std::max(run.LargestBatch, batch.Lines.size());
                for (const TToolLine& line : batch.Lines) {
                    run.Texts.push_back(line.Text);
                }
                // Each batch brings its own count, so the run's total is their sum.
                run.Dropped += batch.Lines.Dropped();
                // Looked at after the lines, so that lines coming in the same batch as the end are
                // not lost.
                if (batch.End) {
                    run.End = batch.End;
                    run.Output = std::move(batch.Output);
                    run.OutputTooLong = batch.OutputTooLong;
                }
                return run.End.has_value();
            },
            60s));
        capture.WaitFor();
        return run;
    }
};

TEST_F(ToolCaptureTest, OutputAndErrorsComeInTheirOrderAndTheExitCodeLast) {
    // "three" has no line break and must still come as a line, before the end is reported.
    const CaptureRun run = Capture("echo one; echo two >&2; printf three; exit 3");
    EXPECT_EQ(run.Texts, (std::vector<std::string>{"one", "two", "three"}));
    ASSERT_TRUE(run.End);
    EXPECT_TRUE(WIFEXITED(run.End->Status));
    EXPECT_EQ(WEXITSTATUS(run.End->Status), 3);
}

TEST_F(ToolCaptureTest, TheInputIsWrittenAndTheOutputKeptWholeApartFromErrors) {
    TToolCapture::Options options;
    options.Input = "hello\r\nworld";
    options.KeepOutput = true;
    // tr reads until its input ends, so this run finishes only if the input pipe is closed once
    // everything is written.
    const CaptureRun run = Capture("tr a-z A-Z; echo done >&2", options);
    EXPECT_EQ(run.Output, "HELLO\r\nWORLD");
    EXPECT_EQ(run.Texts, (std::vector<std::string>{"done"}));
}

// The host must not die of a pipe the tool closed.
TEST_F(ToolCaptureTest, AToolThatReadsNoneOfItsInputEndsAsItWould) {
    TToolCapture::Options options;
    // 4 MiB is far more than a pipe holds, so the write cannot be over before the shell closes its
    // end.
    options.Input = std::string(4u << 20, 'x');
    const CaptureRun run = Capture("exec 0<&-; echo gone", options);
    EXPECT_EQ(run.Texts, (std::vector<std::string>{"gone"}));
    EXPECT_EQ(WEXITSTATUS(run.End->Status), 0);
}

TEST_F(ToolCaptureTest, OutputBeyondItsLimitIsNotKeptAndSaysSo) {
    TToolCapture::Options options;
    options.KeepOutput = true;
    options.MaxOutputBytes = 1000;
    const CaptureRun run = Capture("head -c 5000 /dev/zero", options);
    EXPECT_TRUE(run.OutputTooLong);
    EXPECT_LE(run.Output.size(), 1000u);
}

TEST_F(ToolCaptureTest, OnlyTheNewestLinesAreKeptAndTheOthersCounted) {
    TToolCapture::Options options;
    options.MaxLines = 100;
    const CaptureRun run = Capture("seq 1 200000", options);
    // MaxLines bounds what one batch holds, not the run: Texts may gather more than 100 lines over
    // several takes.
    EXPECT_LE(run.LargestBatch, 100u);
    // Each line is either handed over or counted as dropped, however the takes fall between the
    // reads.
    EXPECT_EQ(run.Texts.size() + run.Dropped, 200000u);
    EXPECT_EQ(run.Texts.back(), "200000");
}

TEST_F(ToolCaptureTest, StopEndsTheToolPolitely) {
    // exec puts sleep in the shell's place, so the process waited for is the one the signal ends.
    const CaptureRun run = Capture("echo ready; exec sleep 100", {}, StopOnceItSpoke);
    ASSERT_TRUE(run.End);
    EXPECT_TRUE(WIFSIGNALED(run.End->Status));
    EXPECT_EQ(WTERMSIG(run.End->Status), SIGTERM);
}

// The tool itself ignores the signal; what it started does not, and the
// tool ends when that has: 128 + SIGTERM is how its child ended.
TEST_F(ToolCaptureTest, StopReachesWhatTheToolStarted) {
    // The subshell inherits the ignored signal and restores its default before it prints "ready",
    // so Stop() cannot come too early. `wait $!` then returns 128 + 15 = 143, which becomes the
    // shell's own exit code.
    const CaptureRun run = Capture(
        "trap '' TERM; (trap - TERM; echo ready; exec sleep 100) & wait $!", {}, StopOnceItSpoke);
    ASSERT_TRUE(run.End);
    ASSERT_TRUE(WIFEXITED(run.End->Status));
    EXPECT_EQ(WEXITSTATUS(run.End->Status), 128 + SIGTERM);
}

TEST_F(ToolCaptureTest, AToolThatIgnoresThePoliteSignalIsEndedAfterTheGrace) {
    TToolCapture::Options options;
    options.Grace = 50ms;
    // The loop uses only shell builtins, so there is no child whose end could end the tool. Only
    // SIGKILL, which cannot be ignored, gets it out.
    const CaptureRun run =
        Capture("trap '' TERM; echo ready; while :; do :; done", options, StopOnceItSpoke);
    ASSERT_TRUE(run.End);
    EXPECT_TRUE(WIFSIGNALED(run.End->Status));
    EXPECT_EQ(WTERMSIG(run.End->Status), SIGKILL);
}

// Its end is the process's, not its output's.
TEST_F(ToolCaptureTest, AToolThatClosesItsOutputIsStillRunning) {
    // With both descriptors closed, the reader meets the end of the output while sleep goes on;
    // the status must still be that of the signal.
    const CaptureRun run =
        Capture("echo before; exec >&- 2>&-; exec sleep 100", {}, StopOnceItSpoke);
    ASSERT_TRUE(run.End);
    EXPECT_EQ(WTERMSIG(run.End->Status), SIGTERM);
}

// What it left running still holds the pipe: the run ends with the tool,
// and the rest is read elsewhere, so that process is not killed by it.
TEST_F(ToolCaptureTest, AToolWhoseChildKeepsTheOutputEndsWithTheTool) {
    const CaptureRun run = Capture("sleep 100 & echo started");
    EXPECT_EQ(run.Texts, (std::vector<std::string>{"started"}));
    EXPECT_EQ(WEXITSTATUS(run.End->Status), 0);
    // Signal 0 sends nothing and only asks whether the group exists. The shell has ended, so it is
    // the sleep that keeps the group alive.
    EXPECT_EQ(kill(-run.Pid, 0), 0);
    kill(-run.Pid, SIGKILL);
}

// The processes other than `pid` that have the pipe `pid` writes its
// output to open.
int OtherHoldersOfTheOutput(pid_t pid) {
    // The link reads the same in every process that has this pipe open, so comparing link targets
    // finds the holders.
    const fs::path output = fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/1");
    int holders = 0;
    for (const fs::directory_entry& process : fs::directory_iterator("/proc")) {
        const std::string name = process.path().filename().string();
        // Only the all-digit names in /proc are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos ||
            name == std::to_string(pid)) {
            continue;
        }
        std::error_code error;
        // A process that has gone or may not be looked into sets `error` and gives an empty range,
        // so it counts as no holder.
        for (const fs::directory_entry& fd : fs::directory_iterator(process.path() / "fd", error)) {
            if (fs::read_symlink(fd.path(), error) == output) {
                ++holders;
                // A process may have the pipe open more than once, as output and as errors, but
                // counts once.
                break;
            }
        }
    }
    return holders;
}

// The host goes: the tool goes on writing, read by a process of its own.
TEST(ToolCaptureLeaveTest, AToolOutlivesItsReaderAndKeepsWriting) {
    TPipedProcess::Options start{
        "/bin/sh", {"sh", "-c", "while :; do echo line; done"}, "", true, false};
    auto process = std::make_unique<TPipedProcess>();
    ASSERT_FALSE(TPipedProcess::Start(start, *process));
    const pid_t pid = process->Pid();
    TToolCapture::Options options;
    options.Notify = WakeEventLoop;
    {
        // The scope destroys the capture before the checks, so they see what holds without it.
        TToolCapture capture(std::move(process), std::move(options), TThreadGroup::Create());
        capture.Start();
        ASSERT_TRUE(WaitUntilItSpoke(capture));
        capture.Terminate();
        capture.WaitFor();
    }
    EXPECT_EQ(kill(pid, 0), 0);
    // This test's own process is in /proc too, so exactly one holder means that it has let go of
    // the pipe and a single other process reads it.
    EXPECT_EQ(OtherHoldersOfTheOutput(pid), 1);
    // The loop never ends by itself, so its group is killed and the child reaped here.
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

TEST(PipedProcessTest, AProgramThatCannotStartSaysWhy) {
    TemporaryFolder folder;
    const std::string text = folder.File("text");
    const std::string garbage = folder.File("garbage");
    TemporaryFolder::Put(text, "plain\n");
    TemporaryFolder::Put(garbage, "\x01\x02 not a program\n");
    // Without the execute bit the start fails with EACCES. The garbage file has the bit, so it
    // gets as far as its format and fails with ENOEXEC.
    chmod(text.c_str(), 0644);
    chmod(garbage.c_str(), 0755);
    const struct {
        const char* Program;
        const char* Directory;
        // Tells a missing folder from a missing program, since both give ENOENT.
        DetachedProcess::Failure::Step Step;
        int Error;
    } cases[] = {
        {"/nonexistent/tool", "", DetachedProcess::Failure::Step::Start, ENOENT},
        {"/bin/sh", "/nonexistent/folder", DetachedProcess::Failure::Step::EnterDirectory, ENOENT},
        {text.c_str(), "", DetachedProcess::Failure::Step::Start, EACCES},
        {garbage.c_str(), "", DetachedProcess::Failure::Step::Start, ENOEXEC},
        {folder.Path().c_str(), "", DetachedProcess::Failure::Step::Start, EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Program);
        TPipedProcess process;
        const auto failure =
            TPipedProcess::Start({c.Program, {c.Program}, c.Directory, true, false}, process);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->step, c.Step);
        EXPECT_EQ(failure->error, c.Error);
    }
}

}  // namespace
