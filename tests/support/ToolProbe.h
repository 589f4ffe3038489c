#pragma once
// A tool to start: a script in a temporary folder that reports each run
// through a FIFO, so a test waits on the run itself, never on a delay.

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TemporaryFolder.h"

class ToolProbe {
public:
    enum class TReport {
        // "run <argc>:<args>"
        Arguments,
        // The working folder, then each argument, a line each.
        FolderAndEachArgument,
    };

    // `fileName` may hold any characters a file name can.
    explicit ToolProbe(const std::string& fileName = "tool.sh", TReport report = TReport::Arguments)
        : FFolder(FTemporary.Path().string()) {
        const std::string fifo = FFolder + "/runs";
        mkfifo(fifo.c_str(), 0600);
        // Read-write, so the FIFO never reads as closed between runs.
        FFifo = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
        FPath = FFolder + "/" + fileName;
        std::ofstream script(FPath);
        if (report == TReport::Arguments) {
            script << "#!/bin/sh\necho \"run $#:$*\" > '" << fifo << "'\n";
        } else {
            // One write, so a run reads whole.
            script << "#!/bin/sh\nrun=$(pwd -P; printf '%s\\n' \"$@\")\nprintf '%s\\n' \"$run\" > '"
                   << fifo << "'\n";
        }
        script.close();
        std::filesystem::permissions(FPath, std::filesystem::perms::owner_all);
    }
    ~ToolProbe() { close(FFifo); }
    ToolProbe(const ToolProbe&) = delete;
    ToolProbe& operator=(const ToolProbe&) = delete;

    const std::string& Path() const { return FPath; }
    const std::string& Folder() const { return FFolder; }

    // The next run's line ("run <argc>:<args>"), or "" when none came in time.
    std::string WaitForRun(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        pollfd fd{FFifo, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) {
            return {};
        }
        char buffer[4096];
        const ssize_t size = read(FFifo, buffer, sizeof buffer);
        std::string line(buffer, size > 0 ? static_cast<std::size_t>(size) : 0);
        while (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
        return line;
    }

private:
    TemporaryFolder FTemporary;
    std::string FFolder;
    std::string FPath;
    int FFifo = -1;
};
