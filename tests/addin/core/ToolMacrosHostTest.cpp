// A tool that acts on the code, end to end: the host opens a real file from
// its command line and loads this build's add-in library; the person moves
// the cursor into a word, edits without saving and presses the tool's
// hotkey; the program that starts records its folder and arguments.

#include "addin/ide/BuildProfile.h"
#include "host/IdeHost.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/ModulePath.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempHive.h"
#include "support/TemporaryFolder.h"
#include "support/ToolProbe.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPlainTextEdit>
#include <QtTest/QTest>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

const std::string kSource = "unit Unit1;\r\n\r\nvar 中文变量: Integer;\r\n";

// The tools file beside the test program, where the library looks for it.
const std::string kConfigFile = ModulePath::ExeFolder() + "OutToolsCfg.cfg";

std::string ToolElement(const std::string& name, const std::string& path, const std::string& key,
                        const std::string& parameters, const std::string& workDir) {
    return "<OutTools ToolName=\"" + name + "\" ToolPath=\"" + path + "\" ShortCut=\"" + key +
           "\" Parameters=\"" + parameters + "\" WorkDir=\"" + workDir + "\"/>";
}

class ToolMacrosHostTest : public testing::Test {
protected:
    ToolMacrosHostTest() {
        fs::create_directory(FFolder);
        TemporaryFolder::Put(FFile, kSource);
        Config =
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
            "<OutToolsCfg ListViewStyleLarge=\"False\">" +
            ToolElement("探针", Probe.Path(), "Ctrl+Alt+P",
                        "$SAVE &quot;$EDNAME&quot; $ROW:$COL $CURTOKEN", "$PATH($EDNAME)") +
            ToolElement("坏", Probe.Path(), "Ctrl+Alt+Q", "$FOO", "") + "</OutToolsCfg>\n";
        TemporaryFolder::Put(kConfigFile, Config);
    }
    ~ToolMacrosHostTest() override { fs::remove(kConfigFile); }

    THostOptions Options() const {
        THostOptions options;
        options.Version = BuildProfile::kIdeVersion;
        options.Experts = {std::string(LS_BIN_DIR) + "/" + BuildProfile::kLibraryName + ".so"};
        options.Files = {QString::fromStdString(FFile.string())};
        return options;
    }

    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    TemporaryFolder FTemporary;
    const fs::path FFolder = FTemporary.Path() / CodePage::AnsiToUtf8("源 码");
    const fs::path FFile = FFolder / "Unit1.pas";
    ToolProbe Probe{"probe.sh", ToolProbe::TReport::FolderAndEachArgument};
    std::string Config;
    TempHive Hive;
    MessageBoxRecorder Recorder;
};

TEST_F(ToolMacrosHostTest, TheHotkeyStartsTheToolOnTheWordAtTheCursorAfterSaving) {
    TIdeHost host(Options());
    host.Start();
    ASSERT_TRUE(Recorder.Errors.empty()) << Recorder.Errors.front();
    host.Window().show();
    QApplication::setActiveWindow(&host.Window());
    host.Window().Editor()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), host.Window().Editor());

    Press(Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("{x}"));
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    Press(Qt::Key_Home);
    for (int i = 0; i < 5; ++i) {
        Press(Qt::Key_Right);
    }
    Press(Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);

    // Line 3, after "var 中": four bytes and a two-byte character.
    EXPECT_EQ(Probe.WaitForRun(), fs::canonical(FFolder).string() + "\n" + FFile.string() +
                                      "\n3:7\n" + CodePage::AnsiToUtf8("中文变量"));
    EXPECT_EQ(TemporaryFolder::Contents(FFile), "{x}" + kSource);
    EXPECT_TRUE(Recorder.Errors.empty());

    Press(Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(Recorder.Errors,
              std::vector<std::string>{"外壳工具“坏”没有启动：参数中未知的宏“$FOO”"});
    EXPECT_EQ(TemporaryFolder::Contents(kConfigFile), Config);
    EXPECT_EQ(Probe.WaitForRun(std::chrono::milliseconds(0)), "");
}

}  // namespace
