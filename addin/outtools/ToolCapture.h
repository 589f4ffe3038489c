#pragma once
// Reads a running tool on a thread of its own: its output as lines for the
// Messages view (the newest kept, the others counted), or whole for a
// replacement; writes its input; learns how and when it ended; and ends it
// on request, its process group first politely, then for good. The GUI
// thread takes what was read in batches; `Notify` tells it, from the
// reading thread, that a batch waits, once until it is taken.

#include "addin/outtools/ToolBatchLines.h"
#include "addin/outtools/ToolLineRing.h"
#include "addin/outtools/ToolOutputLines.h"
#include "platform/vcl/Thread.h"
#include "platform/winapi/PipedProcess.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class TToolCapture final : public TThread {
public:
    struct Options {
        // ANSI: where relative file names in the output are taken from.
        std::string Folder;
        // Written to the tool's standard input, which then closes.
        std::string Input;
        // Standard output kept whole for a replacement, up to the limit;
        // standard error goes to the view. Otherwise both go there: the
        // process must have been started with them merged.
        bool KeepOutput = false;
        std::size_t MaxLines = 10000;
        std::size_t MaxOutputBytes = 64u << 20;
        // Between the polite signal and the hard one.
        std::chrono::milliseconds Grace{3000};
        std::function<void()> Notify;
    };

    struct TEnd {
        int Status = 0;  // as waitpid's
        std::chrono::steady_clock::duration Took{};
    };

    struct TBatch {
        // With the count of lines read but not kept since the last batch.
        TToolBatchLines Lines;
        // Set once, in the batch after the tool ended and all was read.
        std::optional<TEnd> End;
        // With End, when the output was kept.
        std::string Output;
        bool OutputTooLong = false;
    };

    TToolCapture(std::unique_ptr<TPipedProcess> process, Options options,
                 std::shared_ptr<TThreadGroup> group);
    ~TToolCapture() override;

    // GUI thread.
    TBatch Take();
    // The tool ended, and its end waits to be taken.
    bool HasEnded();
    // The first error that named a file and a line, kept or not.
    std::optional<TToolLine> FirstError();
    // Ends the tool's process group: now politely, after the grace for good.
    void Stop();
    // Any thread.
    std::chrono::steady_clock::time_point Started() const { return FStarted; }

protected:
    void Execute() override;
    void TerminatedSet() override;

private:
    enum class TRead { Drained, Ended, Turn };

    // Looks at new lines for the first error that names a place, until one
    // is found; FLock is held.
    void LookForErrors(std::size_t first);
    // Into the lines, or the output kept whole.
    TRead ReadFrom(int fd, bool lines);
    // Reads a turn, or `toTheEnd` all there is; closes the stream at its end.
    void ReadAndClose(bool output, bool toTheEnd);
    void WriteInput();
    void Publish();

    std::unique_ptr<TPipedProcess> FProcess;
    Options FOptions;
    const std::chrono::steady_clock::time_point FStarted = std::chrono::steady_clock::now();
    int FWake = -1;  // an eventfd
    std::vector<char> FBuffer;
    std::atomic<bool> FStopAsked = false;
    std::size_t FInputWritten = 0;
    std::string FOutput;
    bool FOutputTooLong = false;
    const std::string FFolder;  // ends in "/", or empty

    std::mutex FLock;
    TToolLineRing FLines;
    std::optional<TEnd> FEnd;
    std::optional<TToolLine> FFirstError;
    bool FNotified = false;
};
