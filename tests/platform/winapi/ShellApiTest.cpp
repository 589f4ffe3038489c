#include "platform/winapi/ShellApi.h"

#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"
#include "support/TemporaryFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// True for a running child and also for a finished one not yet waited for; only ECHILD means there
// is none. Called right after a start, it shows that the started program is not left to the caller
// to reap.
bool HasChildren() {
    return !(waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD);
}

void WriteFile(const fs::path& path, const std::string& text, bool executable) {
    // The temporary stream closes the file at the end of this statement, before the mode is set
    // and before anything tries to run it.
    std::ofstream(path, std::ios::binary) << text;
    // Sets the mode outright, so the umask has no influence on whether a file counts as a program.
    fs::permissions(path, executable ? fs::perms(0755) : fs::perms(0644));
}

// What the started program wrote to the FIFO until it closed it, one entry
// per line. Linux reports no hang-up on a FIFO before its first writer, so
// poll waits for the program to open it.
Lines ReadFifo(const fs::path& fifo) {
    // O_NONBLOCK lets the open return before there is a writer, and O_CLOEXEC keeps the descriptor
    // out of programs started meanwhile.
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(fd, 0) << fifo;
    std::string text;
    // One limit for the whole report, not for each read, so a slow writer cannot extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd waitFor{fd, POLLIN, 0};
        // The remaining time is checked first because poll takes a negative timeout as waiting
        // forever.
        if (left.count() <= 0 || poll(&waitFor, 1, static_cast<int>(left.count())) == 0) {
            ADD_FAILURE() << "the started program did not write " << fifo;
            break;
        }
        char buffer[4096];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // Zero bytes means that every writer has closed the FIFO, so the report is complete. A
        // failed read falls through and polls again until the deadline.
        if (got == 0) {
            break;
        }
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(fd);
    Lines lines;
    std::istringstream stream(text);
    // An argument holding a line break arrives as several entries, which tests must allow for in
    // their expected lines.
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

class ShellApiTest : public testing::Test {
protected:
    void SetUp() override {
        FFifo = FRoot / "report";
        ASSERT_EQ(mkfifo(FFifo.c_str(), 0600), 0);
        // Tests change the working folder and PATH, which belong to the whole process, so both are
        // saved here and put back in TearDown.
        FSavedDirectory = fs::current_path();
        FSavedPath = std::getenv("PATH");
    }
    void TearDown() override {
        // Lets a program still waiting to report after a failed check end.
        close(open(FFifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        // Leaves the temporary folder before FFolder is destroyed, which happens only after
        // TearDown.
        fs::current_path(FSavedDirectory);
        setenv("PATH", FSavedPath.c_str(), 1);
    }

    // A tool reporting its own path, its working folder and its arguments.
    void WriteRecorder(const fs::path& path) {
        // Line one is the script's path, line two its folder with links resolved, which is why
        // tests compare with fs::canonical. The brackets make an empty argument visible as []. One
        // redirection covers the whole group, so the FIFO is opened once and the reader sees a
        // single end.
        WriteFile(path,
                  "#!/bin/sh\n"
                  "{ printf '%s\\n' \"$0\"; pwd -P; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; "
                  "done; } > '" +
                      FFifo.string() + "'\n",
                  true);
    }

    // GLib's opener's stand-in, first on PATH, reporting its arguments.
    void InstallOpener() {
        const fs::path bin = FRoot / "bin";
        fs::create_directory(bin);
        WriteFile(bin / "gio",
                  "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" +
                      FFifo.string() + "'\n",
                  true);
        // Only the front of PATH changes, and TearDown restores it.
        setenv("PATH", (bin.string() + ":" + FSavedPath).c_str(), 1);
    }

    // Names a shell would take apart; none of its commands may run.
    static std::string HostileName(const std::string& stem) {
        // The name contains no slash, so it stays a single path component.
        return "-" + stem + " 'q' \"dq\"; touch pwned; $(touch pwned2) `touch pwned3` & |x";
    }
    void ExpectNothingElseRan() const {
        // A command that ran by mistake would leave its marker in its working folder, which may be
        // the temporary one or the caller's.
        for (const fs::path& folder : {FRoot, fs::current_path()}) {
            for (const char* marker : {"pwned", "pwned2", "pwned3"}) {
                EXPECT_FALSE(fs::exists(folder / marker)) << folder / marker;
            }
        }
    }

    // Has to be declared before FRoot, whose initializer asks it for the path.
    const TemporaryFolder FFolder;
    const fs::path FRoot = FFolder.Path();
    fs::path FFifo;
    fs::path FSavedDirectory;
    std::string FSavedPath;
};

// A parameter string as a caller writes it, and the bracketed lines the recorder must report for
// it.
struct ParameterCase {
    const char* parameters;
    Lines arguments;
};

TEST_F(ShellApiTest, StartsExecutableWithParametersInDirectory) {
    const fs::path tool = FRoot / "tool";
    WriteRecorder(tool);
    const fs::path folder = FRoot / CodePage::AnsiToUtf8("工作 目录");
    fs::create_directory(folder);
    const std::string folderAnsi = CodePage::Utf8ToAnsi(folder.string());

    const ParameterCase cases[] = {
        {"", {}},
        {"a b", {"[a]", "[b]"}},
        {"  a\t  b  ", {"[a]", "[b]"}},
        {"\"a b\" c", {"[a b]", "[c]"}},
        {"a\"b c\"d", {"[ab cd]"}},
        {"\"\" x", {"[]", "[x]"}},
        {"\\\"x\\\"", {"[\"x\"]"}},
        {"a\\\\b c\\", {"[a\\\\b]", "[c\\]"}},
        {"\"a\\\\\" b", {"[a\\]", "[b]"}},
        {"\"say \"\"hi\"\"\"", {"[say \"hi\"]"}},
        {"$(touch pwned);x `touch pwned2` |y",
         {"[$(touch]", "[pwned);x]", "[`touch]", "[pwned2`]", "[|y]"}},
        {"中文", {"[" + CodePage::AnsiToUtf8("中文") + "]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        // The operation is matched without regard to case, and any result above SE_ERR_LAST means
        // success.
        EXPECT_GT(ShellExecuteA(nullptr, "OPEN", tool.c_str(), c.parameters, folderAnsi.c_str(),
                                SW_SHOWNORMAL),
                  SE_ERR_LAST);
        // Asked before the FIFO is read, while the recorder may still be waiting to write.
        EXPECT_FALSE(HasChildren());
        Lines expected{tool.string(), fs::canonical(folder).string()};
        expected.insert(expected.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(ReadFifo(FFifo), expected);
    }
    ExpectNothingElseRan();
}

TEST_F(ShellApiTest, EmptyDirectoryKeepsCallersAndNullsReadAsEmpty) {
    const fs::path tool = FRoot / "tool";
    WriteRecorder(tool);
    fs::current_path(FRoot);
    // A bare name is found in the current folder, and the script still sees its full path. Null
    // operation, parameters and directory act like the empty strings in the second call.
    EXPECT_GT(ShellExecuteA(nullptr, nullptr, "tool", nullptr, nullptr, SW_SHOWNORMAL),
              SE_ERR_LAST);
    EXPECT_EQ(ReadFifo(FFifo), (Lines{tool.string(), fs::canonical(FRoot).string()}));
    EXPECT_GT(ShellExecuteA(nullptr, "", tool.c_str(), "", "", SW_SHOWNORMAL), SE_ERR_LAST);
    EXPECT_EQ(ReadFifo(FFifo), (Lines{tool.string(), fs::canonical(FRoot).string()}));
    EXPECT_FALSE(HasChildren());
}

TEST_F(ShellApiTest, HostileToolPathIsStartedAsOneFile) {
    const fs::path folder = FRoot / HostileName("folder");
    fs::create_directory(folder);
    const fs::path tool = folder / HostileName("tool");
    WriteRecorder(tool);

    EXPECT_GT(ShellExecuteA(nullptr, "open", tool.c_str(), "", "", SW_SHOWNORMAL), SE_ERR_LAST);
    EXPECT_FALSE(HasChildren());
    // With an empty directory the program runs in the caller's folder, not in the one that holds
    // the tool.
    EXPECT_EQ(ReadFifo(FFifo), (Lines{tool.string(), fs::canonical(FSavedDirectory).string()}));

    // Relative, its leading "-" must not reach the script's interpreter as an option.
    fs::current_path(folder);
    const std::string relative = tool.filename().string();
    EXPECT_GT(ShellExecuteA(nullptr, "open", relative.c_str(), "", "", SW_SHOWNORMAL), SE_ERR_LAST);
    EXPECT_FALSE(HasChildren());
    EXPECT_EQ(ReadFifo(FFifo), (Lines{tool.string(), fs::canonical(folder).string()}));
    ExpectNothingElseRan();
}

// Backslashes and line breaks too: an opener that is a shell script would
// read them as escapes, and open another file or none.
TEST_F(ShellApiTest, DocumentsAndFoldersGoToGioOpenAsOneExactAbsolutePath) {
    InstallOpener();
    const fs::path document = FRoot / HostileName("document");
    WriteFile(document, "text", false);
    const fs::path chinese = FRoot / CodePage::AnsiToUtf8("文档.txt");
    WriteFile(chinese, "text", false);
    const fs::path backslashes = FRoot / "report\\c\\n\\x41.txt";
    WriteFile(backslashes, "text", false);
    const fs::path lineBreak = FRoot / "two\nlines.txt";
    WriteFile(lineBreak, "text", false);
    const fs::path folder = FRoot / HostileName("folder");
    fs::create_directory(folder);
    fs::current_path(FRoot);

    // The file as the caller passes it, relative or absolute, and the absolute path the opener
    // must receive.
    struct OpenCase {
        std::string file;
        fs::path opened;
    };
    // The relative names depend on the current folder set just above. The Chinese name is passed
    // in ANSI and must reach the opener as the UTF-8 path.
    const OpenCase cases[] = {
        {document.string(), document},   {document.filename().string(), document},
        {"文档.txt", chinese},           {backslashes.string(), backslashes},
        {lineBreak.string(), lineBreak}, {folder.string(), folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Two blanks hold no argument, so the file still counts as opened without parameters.
        EXPECT_GT(ShellExecuteA(nullptr, "open", c.file.c_str(), "  ", "", SW_SHOWNORMAL),
                  SE_ERR_LAST);
        EXPECT_FALSE(HasChildren());
        Lines expected{"[open]"};
        // Splits the expected path at line breaks just as ReadFifo splits the report: "two" ends
        // one entry and "lines.txt]" is the next.
        std::istringstream opened("[" + c.opened.string() + "]");
        for (std::string line; std::getline(opened, line);) {
            expected.push_back(line);
        }
        EXPECT_EQ(ReadFifo(FFifo), expected);
    }
    ExpectNothingElseRan();
}

// The opener would drop them without a word. A script without its run bit
// is no program either, and nothing of it runs.
TEST_F(ShellApiTest, AFileThatIsNoProgramIsNotOpenedWithParameters) {
    InstallOpener();
    const fs::path script = FRoot / "tool.sh";
    WriteFile(script, "#!/bin/sh\ntouch '" + (FRoot / "ran").string() + "'\n", false);
    const fs::path document = FRoot / "document.txt";
    WriteFile(document, "text", false);

    for (const fs::path& file : {script, document, FRoot}) {
        // The pair of quotes is one empty argument, so it counts as a parameter, unlike mere
        // blanks.
        for (const char* parameters : {"a", "\"\"", "-x \"two words\""}) {
            SCOPED_TRACE(file.string() + " " + parameters);
            EXPECT_EQ(ShellExecuteA(nullptr, "open", file.c_str(), parameters, "", SW_SHOWNORMAL),
                      SE_ERR_NOASSOC);
        }
    }
    // Without parameters the same script goes to the opener as a document; the missing "ran" file
    // proves it was not executed.
    EXPECT_GT(ShellExecuteA(nullptr, "open", script.c_str(), "", "", SW_SHOWNORMAL), SE_ERR_LAST);
    EXPECT_EQ(ReadFifo(FFifo), (Lines{"[open]", "[" + script.string() + "]"}));
    EXPECT_FALSE(fs::exists(FRoot / "ran"));
}

TEST_F(ShellApiTest, FailuresReturnErrorValues) {
    const fs::path tool = FRoot / "tool";
    // Leaves the file "ran" if it is ever started, which the last check rules out.
    WriteFile(tool, "#!/bin/sh\ntouch '" + (FRoot / "ran").string() + "'\n", true);
    const fs::path garbage = FRoot / "garbage";
    // Has the run bit, but is neither a binary nor a script with an interpreter line, so the
    // system refuses to execute it.
    WriteFile(garbage, std::string("\x7f\x01\x02 no program", 14), true);
    const fs::path document = FRoot / "document.txt";
    WriteFile(document, "text", false);
    const fs::path emptyBin = FRoot / "empty-bin";
    fs::create_directory(emptyBin);

    // A null path leaves PATH alone; otherwise it replaces PATH for that one case.
    struct FailureCase {
        const char* operation;
        std::string file;
        std::string directory;
        const char* path;
        HINSTANCE result;
    };
    // A bad directory gives SE_ERR_PNF even though the tool exists, and a regular file does not
    // pass as a directory. "openx" shows that the operation is compared whole. The last document
    // fails because no opener is on PATH.
    const FailureCase cases[] = {
        {"open", "", "", nullptr, SE_ERR_FNF},
        {"open", (FRoot / "missing").string(), "", nullptr, SE_ERR_FNF},
        {"open", (FRoot / "missing" / "tool").string(), "", nullptr, SE_ERR_FNF},
        {"open", tool.string(), (FRoot / "missing").string(), nullptr, SE_ERR_PNF},
        {"open", tool.string(), document.string(), nullptr, SE_ERR_PNF},
        {"print", tool.string(), "", nullptr, SE_ERR_NOASSOC},
        {"openx", tool.string(), "", nullptr, SE_ERR_NOASSOC},
        {"open", garbage.string(), "", nullptr, ERROR_BAD_FORMAT},
        {"open", document.string(), "", emptyBin.c_str(), SE_ERR_NOASSOC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation + (" " + c.file) + " in " + c.directory);
        if (c.path != nullptr) {
            setenv("PATH", c.path, 1);
        }
        EXPECT_EQ(ShellExecuteA(nullptr, c.operation, c.file.c_str(), "", c.directory.c_str(),
                                SW_SHOWNORMAL),
                  c.result);
        // Restored before the next case, so the empty folder does not affect it.
        setenv("PATH", FSavedPath.c_str(), 1);
        EXPECT_FALSE(HasChildren());
    }
    // Stands outside the table because its file member is a std::string, which cannot hold a null
    // pointer.
    EXPECT_EQ(ShellExecuteA(nullptr, "open", nullptr, "", "", SW_SHOWNORMAL), SE_ERR_FNF);
    EXPECT_FALSE(fs::exists(FRoot / "ran"));
}

// Each argument reaches the program as it is: nothing is split or unquoted.
TEST_F(ShellApiTest, ArgvArgumentsReachTheProgramUnsplit) {
    const fs::path tool = FRoot / "tool";
    WriteRecorder(tool);
    const fs::path folder = FRoot / CodePage::AnsiToUtf8("工作 目录");
    fs::create_directory(folder);
    const std::string folderAnsi = CodePage::Utf8ToAnsi(folder.string());
    // As a parameter string, "a b" would be split and the quotes around q removed. Here each entry
    // must arrive as one argument, including the empty one, which shows as [].
    const Lines arguments = {"a b", "\"q\"", "", "\\x\\", "$(touch pwned)", "中文"};
    EXPECT_GT(ShellExecuteArgv(nullptr, "open", tool.c_str(), arguments, folderAnsi.c_str(),
                               SW_SHOWNORMAL),
              SE_ERR_LAST);
    EXPECT_FALSE(HasChildren());
    Lines expected{tool.string(), fs::canonical(folder).string()};
    for (const std::string& argument : arguments) {
        expected.push_back("[" + CodePage::AnsiToUtf8(argument) + "]");
    }
    EXPECT_EQ(ReadFifo(FFifo), expected);
    ExpectNothingElseRan();
}

// The check answers as the start would, and starts nothing.
TEST_F(ShellApiTest, TheCheckAnswersAsTheStartWould) {
    InstallOpener();
    const fs::path tool = FRoot / "tool";
    WriteFile(tool, "#!/bin/sh\ntouch '" + (FRoot / "ran").string() + "'\n", true);
    const fs::path script = FRoot / "tool.sh";
    WriteFile(script, "#!/bin/sh\n", false);
    struct CheckCase {
        const char* name;
        std::string file;
        bool withArguments;
        HINSTANCE result;
    };
    // The check's result is compared exactly, success being SE_ERR_LAST + 1. For the start only
    // success or failure has to agree.
    const CheckCase cases[] = {
        {"program", tool.string(), true, SE_ERR_LAST + 1},
        {"program alone", tool.string(), false, SE_ERR_LAST + 1},
        {"document alone", script.string(), false, SE_ERR_LAST + 1},
        {"folder alone", FRoot.string(), false, SE_ERR_LAST + 1},
        {"document with arguments", script.string(), true, SE_ERR_NOASSOC},
        {"folder with arguments", FRoot.string(), true, SE_ERR_NOASSOC},
        {"missing", (FRoot / "missing").string(), false, SE_ERR_FNF},
        {"empty", "", false, SE_ERR_FNF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShellExecuteCheck(c.file.c_str(), c.withArguments), c.result);
        EXPECT_EQ(ShellExecuteArgv(nullptr, "open", c.file.c_str(),
                                   c.withArguments ? Lines{"x"} : Lines{}, "",
                                   SW_SHOWNORMAL) > SE_ERR_LAST,
                  c.result > SE_ERR_LAST);
        // The opener is waiting to write its report, so it must be read to let it finish. The tool
        // writes none, and reading after it would run into the deadline and fail.
        if (c.result > SE_ERR_LAST && c.file != tool.string()) {
            ReadFifo(FFifo);
        }
    }
    // With no opener on PATH the check must refuse a document it accepted before, so it looks for
    // the opener and not just for the file.
    setenv("PATH", (FRoot / "missing").c_str(), 1);
    EXPECT_EQ(ShellExecuteCheck(script.c_str(), false), SE_ERR_NOASSOC);
    EXPECT_FALSE(HasChildren());
}

}  // namespace
