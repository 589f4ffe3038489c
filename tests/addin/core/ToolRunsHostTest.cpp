// Tools that talk back, end to end: the host opens a real file and loads
// this build's add-in library; the person presses a tool's hotkey and the
// tool's output comes back into the IDE: a compile error leads to its
// place, a filter replaces the selection, Ctrl+Break stops a tool, and one
// that cannot start says why.

#include "addin/ide/BuildProfile.h"
#include "host/EditorPage.h"
#include "host/IdeHost.h"
#include "host/MessageView.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/ModulePath.h"
#include "support/EventWait.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempHive.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtTest/QTest>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Drives a complete host window by key presses and checks what the tools leave in the messages,
// the editor and the recorded errors. The fixture writes a two-unit Pascal project and a
// configuration of six tools to disk, then starts the host and gives its editor the focus. A test
// presses one tool's shortcut and, as a rule, runs the event loop until the expected text appears,
// since output arrives while events are processed. The project lives in a temporary folder, but
// the configuration has one fixed path beside the test executable, so two of these tests must not
// run at once from the same folder.
const std::string kConfigFile = ModulePath::ExeFolder() + "OutToolsCfg.cfg";

// The first line, "program Main;", is 13 characters long; the filter test compares everything from
// offset 13 on as unchanged text.
const std::string kProgram = "program Main;\n\nuses Unit2;\n\nbegin\n  Greet;\nend.\n";
// The error is on line 7, column 3, of the other unit.
const std::string kUnit =
    "unit Unit2;\n\ninterface\n\nprocedure Greet;\n\nimplementation\n\n"
    "procedure Greet;\nbegin\n  undefinedThing;\nend;\n\nend.\n";

// Nothing is escaped here, and `more` goes in as ready-made attributes, so a caller must write a
// quote inside a value as &quot;.
std::string Tool(const std::string& name, const std::string& path, const std::string& key,
                 const std::string& more) {
    return "<OutTools ToolName=\"" + name + "\" ToolPath=\"" + path + "\" ShortCut=\"" + key +
           "\" " + more + "/>";
}

class ToolRunsHostTest : public testing::Test {
protected:
    ToolRunsHostTest() {
        TemporaryFolder::Put(FMain, kProgram);
        TemporaryFolder::Put(FUnit, kUnit);
        TemporaryFolder::Put(
            kConfigFile,
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
            "<OutToolsCfg ListViewStyleLarge=\"False\">" +
                Tool("编译", "/usr/bin/fpc", "Ctrl+Alt+B",
                     "Parameters=\"-Mdelphi &quot;$EDNAME&quot;\" WorkDir=\"$PATH($EDNAME)\"") +
                Tool("大写", "/usr/bin/tr", "Ctrl+Alt+U",
                     "Parameters=\"a-z A-Z\" Output=\"replace\" Input=\"selection\"") +
                Tool("等待", "/bin/sleep", "Ctrl+Alt+W", "Parameters=\"100\"") +
                Tool("缺失", FFolder.string() + "/nothere", "Ctrl+Alt+M", "Parameters=\"x\"") +
                Tool("快", "/bin/true", "Ctrl+Alt+R", "") +
                Tool("幽灵", "/bin/sh", "Ctrl+Alt+G",
                     "Parameters=\"-c &quot;printf 'ghost.pas(3,1) Error: x\\n'; exit 1&quot;\"") +
                "</OutToolsCfg>\n");
        THostOptions options;
        options.Version = BuildProfile::kIdeVersion;
        options.Experts = {std::string(LS_BIN_DIR) + "/" + BuildProfile::kLibraryName + ".so"};
        options.Files = {QString::fromStdString(FMain.string())};
        FHost = std::make_unique<TIdeHost>(options);
        FHost->Start();
        FHost->Window().show();
        // Press sends its keys to the focused widget, so the window is made active and the editor
        // focused before a test begins.
        QApplication::setActiveWindow(&FHost->Window());
        FHost->Window().Editor()->setFocus();
    }
    // The host goes first, while its configuration file still exists; left to the member
    // destructors, it would outlive the file.
    ~ToolRunsHostTest() override {
        FHost.reset();
        fs::remove(kConfigFile);
    }

    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // The Messages view's lines as they read.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        const TMessageModel& model = FHost->Window().MessageView()->Model();
        // A row for which RowAt gives null is skipped, so the result can be shorter than rowCount.
        for (int row = 0; row < model.rowCount(); ++row) {
            if (const TMessageRow* line = model.RowAt(row)) {
                lines.push_back(ToAnsi(line->Shown()));
            }
        }
        return lines;
    }

    // Counts lines, not occurrences: a line holding the text twice counts once.
    std::size_t LinesWith(const std::string& text) const {
        std::size_t count = 0;
        for (const std::string& line : Lines()) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    bool ALineHas(const std::string& text) const {
        for (const std::string& line : Lines()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // A line that is already in the view satisfies the wait, so the text must be one that only the
    // awaited step produces.
    bool WaitForLine(const std::string& text) {
        return RunEventsUntil([&] { return ALineHas(text); }, 60s);
    }

    // Members are initialised in this order, and each path is built from the one before it, so the
    // order must stay. FHost comes last and so is the first to be destroyed.
    TemporaryFolder FTemporary;
    const fs::path FFolder = FTemporary.Path();
    const fs::path FMain = FFolder / "main.pas";
    const fs::path FUnit = FFolder / "unit2.pas";
    TempHive FHive;
    MessageBoxRecorder FRecorder;
    std::unique_ptr<TIdeHost> FHost;
};

TEST_F(ToolRunsHostTest, ACompileErrorInAnotherUnitLeadsToItsPlace) {
    Press(Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
    // The exit line is awaited first because the checks below look at the page just once, without
    // waiting.
    ASSERT_TRUE(WaitForLine("已结束，退出码 1")) << ::testing::PrintToString(Lines());
    EXPECT_TRUE(ALineHas("unit2.pas(11,3) Error:"));
    const TEditorPage* page = FHost->Window().CurrentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->FileName(), FUnit.string());
    EXPECT_EQ(page->CursorLine(), 11);
    EXPECT_EQ(page->CursorColumn(), 3);
    EXPECT_TRUE(FRecorder.Errors.empty());
}

TEST_F(ToolRunsHostTest, AFilterReplacesTheSelectedLineAsOneUndoStep) {
    // Ctrl+Home and then Shift+End select the first line without its line break, so only "program
    // Main;" goes to the filter.
    Press(Qt::Key_Home, Qt::ControlModifier);
    Press(Qt::Key_End, Qt::ShiftModifier);
    Press(Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
    QPlainTextEdit* editor = FHost->Window().Editor();
    ASSERT_TRUE(RunEventsUntil(
        [&] { return editor->document()->firstBlock().text() == QStringLiteral("PROGRAM MAIN;"); },
        60s))
        << editor->document()->firstBlock().text().toStdString();
    EXPECT_EQ(editor->toPlainText().mid(13).toStdString(), kProgram.substr(13));
    // One Ctrl+Z has to bring back the whole text; a replacement recorded as a separate deletion
    // and insertion would fail here.
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->toPlainText().toStdString(), kProgram);
}

TEST_F(ToolRunsHostTest, CtrlBreakEndsARunningTool) {
    Press(Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
    // The heading shows that the tool was started, so the break is not sent before there is
    // something to stop.
    ASSERT_TRUE(WaitForLine("等待：/bin/sleep 100"));
    // Ctrl+Pause as X11 gives it: the keysym Break, which Qt does not name.
    constexpr quint32 kX11Break = 0xFF6B;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        // The keysym travels as the native virtual key, between a scan code and native modifiers
        // of 0, while the Qt key stays unknown.
        QWindowSystemInterface::handleExtendedKeyEvent(FHost->Window().windowHandle(), type,
                                                       Qt::Key_unknown, Qt::ControlModifier, 0,
                                                       kX11Break, 0);
    }
    // The tool would sleep for 100 seconds and the wait is limited to 60, so a natural end cannot
    // be what finishes it.
    ASSERT_TRUE(WaitForLine("被信号 15（TERM）结束")) << ::testing::PrintToString(Lines());
}

TEST_F(ToolRunsHostTest, AProgramThatIsNotThereIsReportedInTheViewAndTheErrorDisplay) {
    Press(Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
    const std::string why = "外壳工具“缺失”没有启动：“" + FFolder.string() + "/nothere”不存在";
    // There is no wait here: the error must have been recorded by the time Press returns.
    EXPECT_EQ(FRecorder.Errors, std::vector<std::string>{why});
    EXPECT_TRUE(ALineHas(why));
    EXPECT_TRUE(FHost->Window().MessageView()->isVisible());
}

// A compiler's error in a file that is not there is shown, not followed.
TEST_F(ToolRunsHostTest, AnErrorInAFileThatIsNotThereStaysInTheView) {
    Press(Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
    // The shell prints one line in the compiler's error format and exits with 1, so the view gets
    // a place whose file does not exist.
    ASSERT_TRUE(WaitForLine("幽灵 已结束，退出码 1")) << ::testing::PrintToString(Lines());
    EXPECT_TRUE(ALineHas("ghost.pas(3,1) Error: x"));
    EXPECT_EQ(FHost->Window().CurrentPage()->FileName(), FMain.string());
    EXPECT_TRUE(FRecorder.Errors.empty());
}

// Each start is a run of its own, its lines under its own heading, and
// every one ends and is let go.
TEST_F(ToolRunsHostTest, AToolStartedAHundredTimesAtOnceRunsAHundredTimes) {
    for (int i = 0; i < 100; ++i) {
        Press(Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    }
    // The comparison is for equality, so a run too few or too many lets the wait run out.
    ASSERT_TRUE(RunEventsUntil([&] { return LinesWith("快 已结束，退出码 0") == 100; }, 60s))
        << LinesWith("快 已结束，退出码 0");
    EXPECT_EQ(LinesWith("快：/bin/true"), 100u);
    EXPECT_TRUE(FRecorder.Errors.empty());
}

}  // namespace
