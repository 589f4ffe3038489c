#pragma once
// The tools started with their output read: each run writes to the IDE's
// Messages view as a group under the tool's name, line by line, then a
// last line saying how it ended; a compile that named an error shows the
// first one in the editor; a replacing tool's output goes over the text it
// read. Ctrl+Break stops them all, the view's 停止 one. When the runs go
// (the add-in is unloaded), the tools go on and are no longer read.

#include "addin/outtools/ToolLaunch.h"

#include <QObject>
#include <memory>
#include <string>
#include <vector>

class TToolEditor;
class TToolTarget;
class TThreadGroup;
class TToolRun;

class TToolRuns : public QObject {
public:
    // `editor` is lent for the runs' life; null: no editor to show errors in.
    explicit TToolRuns(TToolEditor* editor);
    ~TToolRuns() override;

    // Starts the launch with its output read. Raises an Exception naming the
    // tool and why it did not start. `target` is what the tool reads or
    // replaces, as its options ask.
    void Start(const TExternalTool& tool, const TToolLaunch& launch,
               std::unique_ptr<TToolTarget> target);
    // Writes a tool's problem to the Messages view as a group of its own.
    void Report(const std::string& toolName, const std::string& problem);

    // Why `program` (ANSI) cannot run as a program: missing, a folder, not
    // executable; empty when it can.
    static std::string ProgramProblem(const std::string& program);

    // Ends every tool still running.
    void StopAll();
    std::size_t Running() const { return FRuns.size(); }

    // Kept in the view for each run; tests use fewer.
    std::size_t MaxLines = 10000;

private:
    friend class TToolRun;
    void Ended(TToolRun* run);

    TToolEditor* FEditor;
    std::shared_ptr<TThreadGroup> FThreads;
    // Ctrl+Break's binding while a tool runs; -1 for none.
    int FStopKey = -1;
    std::vector<std::unique_ptr<TToolRun>> FRuns;
};
