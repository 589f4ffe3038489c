#include "addin/outtools/ToolCapture.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <stdexcept>
#include <utility>

namespace {

// Read before the other streams and the view get their turn.
constexpr std::size_t kReadTurn = 4u << 20;
// A read: a quarter of what a pipe of ours holds, so that the lines kept
// and the next read stay in the processor's cache.
constexpr std::size_t kReadBytes = 256u << 10;

// A tool that stops reading its input must not end the host: SIGPIPE is
// held on this thread, and the one a failed write left is taken back.
void BlockBrokenPipe() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void DiscardBrokenPipe() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    const timespec none{};
    sigtimedwait(&set, nullptr, &none);
}

}  // namespace

TToolCapture::TToolCapture(std::unique_ptr<TPipedProcess> process, Options options,
                           std::shared_ptr<TThreadGroup> group)
    : TThread(true, std::move(group)),
      FProcess(std::move(process)),
      FOptions(std::move(options)),
      FWake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      FFolder(TToolOutputLines::FolderPrefix(FOptions.Folder)),
      FLines(FOptions.MaxLines) {
    // One stream of lines: two could not keep their order, nor a line whole.
    if (!FOptions.KeepOutput && FProcess->Errors() >= 0) {
        throw std::invalid_argument("a tool's errors go to the view merged into its output");
    }
    if (FInputWritten == FOptions.Input.size()) {
        FProcess->CloseInput();
    }
}

TToolCapture::~TToolCapture() {
    if (FWake >= 0) {
        close(FWake);
    }
}

void TToolCapture::Stop() {
    FStopAsked = true;
    TerminatedSet();
}

void TToolCapture::TerminatedSet() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(FWake, &one, sizeof one);
}

TToolCapture::TBatch TToolCapture::Take() {
    TBatch batch{TToolBatchLines(FFolder)};
    {
        std::lock_guard lock(FLock);
        FLines.TakeInto(batch.Lines.Ring());
        if (FEnd) {
            batch.End = std::exchange(FEnd, std::nullopt);
            batch.Output = std::move(FOutput);
            batch.OutputTooLong = FOutputTooLong;
        }
        FNotified = false;
    }
    return batch;
}

bool TToolCapture::HasEnded() {
    std::lock_guard lock(FLock);
    return FEnd.has_value();
}

std::optional<TToolLine> TToolCapture::FirstError() {
    std::lock_guard lock(FLock);
    return FFirstError;
}

void TToolCapture::LookForErrors(std::size_t first) {
    for (std::size_t index = first; !FFirstError && index < FLines.Count(); ++index) {
        const TToolLineRing::TLine bytes = FLines.At(index);
        if (!TToolOutputLines::MayBeError(bytes.Bytes)) {
            continue;
        }
        if (TToolLine line = TToolOutputLines::Decode(bytes.Bytes, bytes.Cut, FFolder);
            line.IsErrorWithPlace()) {
            FFirstError = std::move(line);
        }
    }
}

void TToolCapture::Publish() {
    bool notify = false;
    {
        std::lock_guard lock(FLock);
        if (FLines.Empty() && !FEnd) {
            return;
        }
        // The end is told even while lines wait to be taken.
        notify = !std::exchange(FNotified, true) || FEnd;
    }
    if (notify && FOptions.Notify) {
        FOptions.Notify();
    }
}

TToolCapture::TRead TToolCapture::ReadFrom(int fd, bool lines) {
    for (std::size_t turn = 0; turn < kReadTurn;) {
        ssize_t got;
        if (lines) {
            // Straight where the view takes them, one lock a read.
            std::lock_guard lock(FLock);
            got = read(fd, FLines.Room(kReadBytes).data(), kReadBytes);
            if (got > 0) {
                LookForErrors(FLines.Commit(static_cast<std::size_t>(got)));
            }
        } else {
            FBuffer.resize(kReadBytes);
            got = read(fd, FBuffer.data(), FBuffer.size());
            if (got > 0 &&
                FOutput.size() + static_cast<std::size_t>(got) <= FOptions.MaxOutputBytes) {
                FOutput.append(FBuffer.data(), static_cast<std::size_t>(got));
            } else if (got > 0) {
                FOutputTooLong = true;
            }
        }
        if (got > 0) {
            turn += static_cast<std::size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return got < 0 && errno == EAGAIN ? TRead::Drained : TRead::Ended;
    }
    return TRead::Turn;
}

void TToolCapture::ReadAndClose(bool output, bool toTheEnd) {
    const int fd = output ? FProcess->Output() : FProcess->Errors();
    if (fd < 0) {
        return;
    }
    // Lines come from the output, or from the errors when the output is kept.
    const bool lines = output != FOptions.KeepOutput;
    TRead read;
    while ((read = ReadFrom(fd, lines)) == TRead::Turn && toTheEnd) {
    }
    if (read == TRead::Ended) {
        output ? FProcess->CloseOutput() : FProcess->CloseErrors();
    }
}

void TToolCapture::WriteInput() {
    while (FInputWritten < FOptions.Input.size()) {
        const ssize_t put = write(FProcess->Input(), FOptions.Input.data() + FInputWritten,
                                  FOptions.Input.size() - FInputWritten);
        if (put > 0) {
            FInputWritten += static_cast<std::size_t>(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else if (put < 0 && errno == EAGAIN) {
            return;
        } else {
            // The tool closed its input: what it did not read is not its.
            DiscardBrokenPipe();
            break;
        }
    }
    FProcess->CloseInput();
}

void TToolCapture::Execute() {
    BlockBrokenPipe();
    std::optional<std::chrono::steady_clock::time_point> killAt;
    bool politeSent = false;
    std::optional<int> status;
    while (!status) {
        if (Terminated()) {
            // The host goes; the tool stays, and someone else reads it.
            FProcess->CloseInput();
            FProcess->HandOver();
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (FStopAsked && !politeSent) {
            politeSent = FProcess->SignalGroup(SIGTERM);
            killAt = now + FOptions.Grace;
        } else if (killAt && now >= *killAt) {
            FProcess->SignalGroup(SIGKILL);
            killAt.reset();
        }
        std::array<pollfd, 5> fds{{{FProcess->Output(), POLLIN, 0},
                                   {FProcess->Errors(), POLLIN, 0},
                                   {FProcess->Input(), POLLOUT, 0},
                                   {FProcess->EndHandle(), POLLIN, 0},
                                   {FWake, POLLIN, 0}}};
        const int timeout =
            killAt ? static_cast<int>(
                         std::chrono::ceil<std::chrono::milliseconds>(*killAt - now).count())
                   : -1;
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
            break;
        }
        if (fds[4].revents != 0) {
            std::uint64_t count;
            [[maybe_unused]] const ssize_t got = read(FWake, &count, sizeof count);
        }
        if (fds[0].revents != 0) {
            ReadAndClose(true, false);
        }
        if (fds[1].revents != 0) {
            ReadAndClose(false, false);
        }
        if (fds[2].revents != 0) {
            WriteInput();
        }
        if (fds[3].revents != 0) {
            status = FProcess->Reap();
        }
        Publish();
    }
    // What the tool wrote before it ended is still in the pipes; whatever it
    // left running that holds them is read by someone else.
    ReadAndClose(true, true);
    ReadAndClose(false, true);
    FProcess->HandOver();
    {
        std::lock_guard lock(FLock);
        const std::size_t first = FLines.Count();
        FLines.Finish();
        LookForErrors(first);
        FEnd = TEnd{status.value_or(0), std::chrono::steady_clock::now() - FStarted};
    }
    Publish();
}
