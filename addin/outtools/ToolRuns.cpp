/*
 * Runs external tools and carries what they print into the Messages view. A start turns the launch
 * into a piped process and gives it to a run object, whose capture reads the output. The capture's
 * notices are queued to the run's own thread, where batches are taken at a limited rate and
 * written out line by line. The batch that carries the end also triggers the replacing of text,
 * the closing line and the jump to the first error. The run then reports itself ended, and its
 * owner frees it from the event loop.
 */
#include "addin/outtools/ToolRuns.h"

#include "addin/ide/IdeServices.h"
#include "addin/outtools/ToolCapture.h"
#include "addin/outtools/ToolEditor.h"
#include "addin/outtools/ToolStopKey.h"
#include "platform/ota/Messages.h"
#include "platform/rtl/CommandLine.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/CodePage.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

using TOutput = TExternalTool::TOutput;

// Why a program did not start, as the user can mend it.
std::string WhyNot(const std::string& program, int error) {
    const std::string file = "“" + program + "”";
    struct stat status;
    const bool exists = stat(CodePage::AnsiToUtf8(program).c_str(), &status) == 0;
    // ENOENT has two meanings on a start: the file itself is missing, or it is a script whose
    // interpreter is. Asking the file system first tells them apart, so the ENOENT case below is
    // reached only for a file that exists.
    if (!exists && error == ENOENT) {
        return file + "不存在";
    }
    // Comes before the error codes because executing a folder fails with EACCES, which would
    // otherwise be reported as a lack of permission.
    if (exists && S_ISDIR(status.st_mode)) {
        return file + "是文件夹，不是程序";
    }
    switch (error) {
        case EACCES:
            return file + "不可执行：没有执行权限，或所在文件夹不可进入";
        case ENOEXEC:
            return file + "不可执行：不是本系统的程序，脚本的首行也没有指明解释器";
        case ENOENT:
            return file + "的解释器不存在（见脚本首行）";
        default:
            return file + SysUtils::Format("无法启动：%s（错误 %d）", std::strerror(error), error);
    }
}

// `status` is a wait status, not an exit code: on Linux 768 means exit code 3 (3 × 256), and 15
// means ended by signal 15, shown as TERM. The exit code has a meaning only when no signal ended
// the tool, so the signal is asked for first.
std::string HowItEnded(int status, std::chrono::steady_clock::duration took) {
    const double seconds = std::chrono::duration<double>(took).count();
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return SysUtils::Format("被信号 %d（%s）结束，用时 %.2f 秒", signal, sigabbrev_np(signal),
                                seconds);
    }
    return SysUtils::Format("已结束，退出码 %d，用时 %.2f 秒", WEXITSTATUS(status), seconds);
}

IPtr<IOTAMessageServices> Messages() {
    return IdeServices::Find<IOTAMessageServices>();
}

}  // namespace

// One tool started: its reader, its group in the view, what it replaces.
class TToolRun : public QObject {
public:
    // `target` goes to the tool's input when `feedsInput`.
    TToolRun(TToolRuns& runs, const TExternalTool& tool, std::unique_ptr<TToolTarget> target,
             bool feedsInput)
        : FInputSelection(feedsInput),
          FRuns(runs),
          FName(tool.Name),
          FOutput(tool.OutputKind()),
          FTarget(std::move(target)) {}

    // The group's stop procedure is cleared, then the capture is ended and waited for, while the
    // members still exist: its notice holds a plain `this`. Takes already queued are dropped by
    // QObject's destructor.
    ~TToolRun() override {
        if (FGroup) {
            FGroup->SetStopProc({});
        }
        if (FCapture) {
            FCapture->Terminate();
            FCapture->WaitFor();
        }
    }

    void Start(std::unique_ptr<TPipedProcess> process, const TToolLaunch& launch) {
        // Without message services the tool still runs, is read and may replace its text; only the
        // group and its lines are left out.
        if (const IPtr<IOTAMessageServices> messages = Messages()) {
            FGroup = messages->AddMessageGroup(FName);
            messages->AddTitleMessage(
                FName + "：" + launch.Program +
                    (launch.Arguments.empty() ? "" : " " + CommandLine::Join(launch.Arguments)),
                FGroup.get());
            messages->ShowMessageView(FGroup.get());
            // The view's group can outlive this run, so its stop procedure holds a guarded pointer
            // that turns null once the run is freed.
            QPointer<TToolRun> self(this);
            FGroup->SetStopProc([self] {
                if (self) {
                    self->Stop();
                }
            });
        }
        TToolCapture::Options options;
        options.Folder = launch.Directory;
        // Only a replacing tool needs its output as one text, which comes back in the last batch.
        options.KeepOutput = FOutput == TOutput::Replace;
        if (FTarget && FInputSelection) {
            options.Input = FTarget->Text();
        }
        options.MaxLines = FRuns.MaxLines;
        // Whatever thread the capture calls this on, the queued call moves the work to the run's
        // thread, so the timer, the view and the fields below need no lock.
        options.Notify = [this] {
            QMetaObject::invokeMethod(
                this, [this] { TakeWhenDue(); }, Qt::QueuedConnection);
        };
        FTakeTimer.setSingleShot(true);
        connect(&FTakeTimer, &QTimer::timeout, this, [this] { Take(); });
        FCapture =
            std::make_unique<TToolCapture>(std::move(process), std::move(options), FRuns.FThreads);
        // The first lines too wait their interval: a tool that floods its
        // output at once is not taken twice in its first moments.
        FLastTake = std::chrono::steady_clock::now();
        FCapture->Start();
    }

    void Stop() {
        if (FCapture) {
            FCapture->Stop();
        }
    }

private:
    // A tool may write faster than anyone reads: the view gets its newest
    // lines at most this often from the start, and the lines between are
    // only counted; while lines are dropped, less often still.
    static constexpr std::chrono::milliseconds kTakeInterval{100};
    static constexpr std::chrono::milliseconds kFloodInterval{1000};

    // With the last take 30 ms ago, a notice starts the timer for the remaining 70 ms; further
    // notices find it active and add nothing. After a batch with dropped lines the same notice
    // would wait 970 ms.
    void TakeWhenDue() {
        const auto due = FLastTake + (FFlooding ? kFloodInterval : kTakeInterval);
        const auto now = std::chrono::steady_clock::now();
        // How the tool ended is shown at once.
        if (now >= due || FCapture->HasEnded()) {
            Take();
        } else if (!FTakeTimer.isActive()) {
            // Rounded up to whole milliseconds, so 69.4 ms left become 70 and not 69.
            FTakeTimer.start(std::chrono::ceil<std::chrono::milliseconds>(due - now));
        }
    }

    void Take() {
        // A take may come from a notice while the timer is still pending. Left running, it would
        // take once more, possibly after the tool's end was already handled.
        FTakeTimer.stop();
        FLastTake = std::chrono::steady_clock::now();
        TToolCapture::TBatch batch = FCapture->Take();
        // Judged anew for each batch: the first one without dropped lines brings back the short
        // interval.
        FFlooding = batch.Lines.Dropped() != 0;
        const IPtr<IOTAMessageServices> messages = Messages();
        if (messages) {
            if (batch.Lines.Dropped() != 0) {
                Say(*messages.get(),
                    SysUtils::Format("……（%zu 行输出来得太快，未显示）", batch.Lines.Dropped()));
            }
            for (const TToolLine& line : batch.Lines) {
                messages->AddToolMessage(line.File, line.Text, FName, line.Line, line.Column,
                                         FGroup.get());
            }
        }
        if (batch.End) {
            Finish(messages.get(), batch);
        }
    }

    void Say(IOTAMessageServices& messages, const std::string& text) {
        messages.AddToolMessage({}, text, FName, 0, 0, FGroup.get());
    }

    // Replacing comes first, so that a refusal and the output it shows stand above the closing
    // line. Only a normal exit with code 0 counts as success.
    void Finish(IOTAMessageServices* messages, TToolCapture::TBatch& batch) {
        const TToolCapture::TEnd& end = *batch.End;
        const bool succeeded = WIFEXITED(end.Status) && WEXITSTATUS(end.Status) == 0;
        if (FOutput == TOutput::Replace) {
            Replace(messages, batch, succeeded);
        }
        if (messages) {
            Say(*messages, HowItEnded(end.Status, end.Took));
            messages->ShowMessageView(FGroup.get());
            FGroup->SetStopProc({});
        }
        if (const std::optional<TToolLine> error = FCapture->FirstError(); error && FRuns.FEditor) {
            FRuns.FEditor->ShowSource(error->File, error->Line, error->Column);
        }
        FRuns.Ended(this);
    }

    // Why the tool's output did not go over its text; empty when it did.
    std::string ReplaceTarget(const std::string& output) {
        // A refusal by false and one by exception both become a reason, so the caller can still
        // show the output instead of losing it.
        try {
            if (FTarget->Replace(TToolOutputLines::AsAnsi(output))) {
                return {};
            }
            return "工具运行期间这段文字已被修改或关闭，编辑器中的文字保持不变；其输出如下";
        } catch (const Exception& refused) {
            return refused.Message() + "；其输出如下";
        }
    }

    // The checks run from the tool's own failure to the target's refusal, and the first that
    // applies gives the reason. The target is touched only in the last branch, after a successful
    // end with complete output; when it accepts the text, nothing is written to the view here.
    void Replace(IOTAMessageServices* messages, TToolCapture::TBatch& batch, bool succeeded) {
        std::string why;
        if (!succeeded) {
            why = "工具没有成功结束，编辑器中的文字保持不变；其输出如下";
        } else if (batch.OutputTooLong) {
            why = "输出太长，编辑器中的文字保持不变";
        } else if (!FTarget) {
            why = "工具开始时没有打开的文件，输出如下";
        } else {
            why = ReplaceTarget(batch.Output);
            if (why.empty()) {
                return;
            }
        }
        if (!messages) {
            return;
        }
        Say(*messages, why);
        TToolOutputLines lines({}, [&](TToolLine&& line) {
            messages->AddToolMessage(line.File, line.Text, FName, line.Line, line.Column,
                                     FGroup.get());
        });
        lines.Add(batch.Output);
        lines.Finish();
    }

    const bool FInputSelection;
    TToolRuns& FRuns;
    std::string FName;
    TOutput FOutput;
    std::unique_ptr<TToolTarget> FTarget;
    IPtr<IOTAMessageGroup> FGroup;
    // Null until Start has made it, which is why Stop and the destructor ask first.
    std::unique_ptr<TToolCapture> FCapture;
    QTimer FTakeTimer;
    std::chrono::steady_clock::time_point FLastTake;
    bool FFlooding = false;
};

TToolRuns::TToolRuns(TToolEditor* editor) : FEditor(editor), FThreads(TThreadGroup::Create()) {}

TToolRuns::~TToolRuns() {
    // The runs refer back to this object, so they are freed while it is whole. Removing the key
    // needs no check, since an index of -1 is ignored.
    FRuns.clear();
    ToolStopKey::Remove(FStopKey);
}

void TToolRuns::Report(const std::string& toolName, const std::string& problem) {
    if (const IPtr<IOTAMessageServices> messages = Messages()) {
        const IPtr<IOTAMessageGroup> group = messages->AddMessageGroup(toolName);
        messages->AddToolMessage({}, problem, toolName, 0, 0, group.get());
        messages->ShowMessageView(group.get());
    }
}

void TToolRuns::Start(const TExternalTool& tool, const TToolLaunch& launch,
                      std::unique_ptr<TToolTarget> target) {
    TPipedProcess::Options options;
    // A relative program is resolved here against the host's current folder, not against the
    // tool's start folder.
    options.Program = std::filesystem::absolute(CodePage::AnsiToUtf8(launch.Program)).string();
    // By convention the first argument a program receives is its own path.
    options.Arguments.push_back(options.Program);
    for (const std::string& argument : launch.Arguments) {
        options.Arguments.push_back(CodePage::AnsiToUtf8(argument));
    }
    options.Directory = CodePage::AnsiToUtf8(launch.Directory);
    // A replacing tool's error output is kept apart, or its warnings would be written into the
    // user's text.
    options.MergeErrors = tool.OutputKind() != TExternalTool::TOutput::Replace;
    options.WithInput = tool.ReadsSelection() && target;
    auto process = std::make_unique<TPipedProcess>();
    if (const auto failure = TPipedProcess::Start(options, *process)) {
        const std::string problem =
            failure->step == DetachedProcess::Failure::Step::EnterDirectory
                ? "起始目录“" + launch.Directory + "”无法进入：" + std::strerror(failure->error)
                : WhyNot(launch.Program, failure->error);
        throw Exception(TToolLaunch::Problem(tool, problem));
    }
    auto run = std::make_unique<TToolRun>(*this, tool, std::move(target), options.WithInput);
    // The run joins the list only after its start, so an exception frees it. Even a tool that ends
    // at once cannot be missed, because its end is handled from the event loop later.
    run->Start(std::move(process), launch);
    FRuns.push_back(std::move(run));
    // One binding serves all runs. If registering gave -1, the next start tries again.
    if (FStopKey < 0) {
        FStopKey = ToolStopKey::Register([this] { StopAll(); });
    }
}

std::string TToolRuns::ProgramProblem(const std::string& program) {
    const std::string path = CodePage::AnsiToUtf8(program);
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        return WhyNot(program, errno);
    }
    if (S_ISDIR(status.st_mode)) {
        // The code passed here does not matter: WhyNot looks at the file again and answers for a
        // folder before it considers the error.
        return WhyNot(program, EISDIR);
    }
    // Devices, pipes and the like get the same answer as a file without execute permission, as
    // executing them would give.
    if (!S_ISREG(status.st_mode) || access(path.c_str(), X_OK) != 0) {
        return WhyNot(program, EACCES);
    }
    return {};
}

// Stopping does not shorten the list during this loop: each run is removed later, by a queued
// call.
void TToolRuns::StopAll() {
    for (const std::unique_ptr<TToolRun>& run : FRuns) {
        run->Stop();
    }
}

void TToolRuns::Ended(TToolRun* run) {
    // Not from within the run's own call: it is freed once that returned.
    QMetaObject::invokeMethod(
        this,
        [this, run] {
            // The pointer is only compared, never followed, so a run that is already gone just
            // matches nothing.
            std::erase_if(
                FRuns, [run](const std::unique_ptr<TToolRun>& each) { return each.get() == run; });
            if (FRuns.empty()) {
                // Resetting the index to -1 lets the next start register the key again.
                ToolStopKey::Remove(std::exchange(FStopKey, -1));
            }
        },
        Qt::QueuedConnection);
}
