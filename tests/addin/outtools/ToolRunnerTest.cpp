/*
 * Starts external tools for real through ToolRunner::Start and compares the folder and arguments
 * that a probe program reports with what the macros in the tool's settings should have given.
 * FakeEditor supplies the editor state the macros read, and records the saves the run asks for.
 * PromptTest adds a hook that works the widgets of the parameters' dialog while Start waits for
 * its answer. Tests of a refused start end by starting a marker run and expecting its report next,
 * so the hook and the editor must not hold up that last start.
 */
#include "addin/outtools/ToolRunner.h"

#include "addin/outtools/ExternalTool.h"
#include "addin/outtools/LsFrmToolParameters.h"
#include "addin/outtools/ToolEditor.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/Windows.h"
#include "support/RaisedMessage.h"
#include "support/TemporaryFolder.h"
#include "support/ToolProbe.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The editor as the test sets it; saving answers as the person would.
class FakeEditor final : public TToolEditor {
public:
    TEditorState State() override {
        ++StateAsked;
        return Now;
    }
    bool SaveActive() override { return Saved("active"); }
    bool SaveAll() override { return Saved("all"); }
    std::unique_ptr<TToolTarget> Target() override { return nullptr; }
    bool ShowSource(const std::string&, int, int) override { return false; }

    TEditorState Now;
    // Counts the questions, so a test can show that a start without macros leaves the editor
    // alone.
    int StateAsked = 0;
    bool SaveAnswer = true;
    // Where the active file is once saved, as after Save As.
    std::string SavedAs;
    // Holds "active" or "all" in the order of the calls, whether the save was accepted or
    // declined.
    Lines Saves;

private:
    // The call is recorded before the answer is looked at, so a declined save still shows in
    // Saves. Only an accepted save renames the file, and State() called afterwards then gives the
    // new name.
    bool Saved(const char* which) {
        Saves.emplace_back(which);
        if (SaveAnswer && !SavedAs.empty()) {
            Now.FileName = SavedAs;
        }
        return SaveAnswer;
    }
};

// A newline at the end adds no extra line, and empty text gives an empty list. An empty line
// between others is kept, so an empty argument in a report would be noticed.
Lines LinesOf(const std::string& text) {
    Lines lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

class ToolRunnerTest : public testing::Test {
protected:
    // The folder has to be on disk before a test uses it as a start folder, because Run() resolves
    // it with fs::canonical, which throws for a missing path.
    ToolRunnerTest() { fs::create_directory(FFolder); }
    // The hook set by WhenPrompted holds a pointer to the fixture, so it must be gone before
    // another test can show a dialog.
    ~ToolRunnerTest() override { Forms::SetShowModalHook(nullptr); }

    // ANSI, as the tools file and the editor have them.
    std::string Folder() const { return CodePage::Utf8ToAnsi(FFolder.string()); }
    TExternalTool Tool(const std::string& parameters, const std::string& workDir = "") const {
        return {"探针", FProbe.Path(), "", parameters, workDir};
    }
    // The folder and the arguments of the next run, as UTF-8.
    Lines NextRun() { return LinesOf(FProbe.WaitForRun()); }
    // Builds the report to expect: the resolved folder first, then one line for each argument. The
    // arguments come in as ANSI and are compared as UTF-8, which is how the probe's report is
    // read.
    Lines Run(const Lines& ansiArguments, const std::string& folder) const {
        Lines lines{fs::canonical(folder).string()};
        for (const std::string& argument : ansiArguments) {
            lines.push_back(CodePage::AnsiToUtf8(argument));
        }
        return lines;
    }
    // What starts next after a start that must not have started anything.
    void ExpectNothingStarted() {
        // Had the earlier start run the probe, its report would come first and differ from the
        // marker's. This gives a definite answer without waiting for a run that should not come.
        ToolRunner::Start(Tool("marker"), &Editor, nullptr);
        EXPECT_EQ(NextRun(), Run({"marker"}, fs::current_path().string()));
    }

    TemporaryFolder FTemporary;
    // The file system gets the name as UTF-8, while Folder() hands it back as ANSI. The space in
    // it makes splitting and quoting of arguments matter in the tests that use it.
    const fs::path FFolder = FTemporary.Path() / CodePage::AnsiToUtf8("工作 目录");
    ToolProbe FProbe{"probe.sh", ToolProbe::TReport::FolderAndEachArgument};
    FakeEditor Editor;
};

TEST_F(ToolRunnerTest, AToolWithoutParametersStartsAsItAlwaysDidAndAsksNoEditor) {
    ToolRunner::Start(Tool(""), &Editor, nullptr);
    EXPECT_EQ(NextRun(), Run({}, fs::current_path().string()));
    EXPECT_EQ(Editor.StateAsked, 0);
}

TEST_F(ToolRunnerTest, TheProgramGetsTheExpandedArgumentsInItsFolder) {
    const std::string file = Folder() + "/源 文件.pas";
    Editor.Now = {true, file, 3, 9, "Button1"};
    // The double quotes group and are dropped, while the single quotes are plain characters and
    // reach the program. The space that $NAMEONLY brings in does not split its argument. Row 3 and
    // column 9 turn -l$ROW:$COL into -l3:9, and $$ stands for one dollar sign, so 100$$ becomes
    // 100$.
    ToolRunner::Start(
        Tool("\"$EDNAME\" -l$ROW:$COL $CURTOKEN '$NAMEONLY($EDNAME)' 100$$", "$PATH($EDNAME)"),
        &Editor, nullptr);
    EXPECT_EQ(NextRun(), Run({file, "-l3:9", "Button1", "'源 文件'", "100$"}, FFolder));
    EXPECT_TRUE(Editor.Saves.empty());
}

TEST_F(ToolRunnerTest, WithoutAnEditorTheMacrosAreEmpty) {
    // An argument that is nothing but an empty macro disappears, so $EDNAME and $SAVE leave no
    // empty arguments behind. The literal part of -x$CURTOKEN stays as -x.
    ToolRunner::Start(Tool("$EDNAME -x$CURTOKEN $SAVE"), nullptr, nullptr);
    EXPECT_EQ(NextRun(), Run({"-x"}, fs::current_path().string()));
}

TEST_F(ToolRunnerTest, SaveComesFirstAndTheMacrosReadTheFileAsSaved) {
    const struct {
        std::string parameters;
        // In the second case $SAVEALL stands after $EDNAME and still takes effect before it is
        // read. It also covers the $SAVE beside it, so one save is recorded, not two.
        Lines saves;
    } cases[] = {{"$SAVE $EDNAME", {"active"}}, {"$EDNAME $SAVEALL $SAVE", {"all"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        // The accepted save of the previous case has changed the file name, so the state is set
        // anew. Reading $EDNAME too early would then show up as the bare Project2.dpr.
        Editor.Now = {true, "Project2.dpr", 1, 1, ""};
        Editor.SavedAs = Folder() + "/Project2.dpr";
        Editor.Saves.clear();
        ToolRunner::Start(Tool(c.parameters), &Editor, nullptr);
        EXPECT_EQ(NextRun(), Run({Editor.SavedAs}, fs::current_path().string()));
        EXPECT_EQ(Editor.Saves, c.saves);
    }
}

TEST_F(ToolRunnerTest, ASaveTheUserDeclinesStartsNothing) {
    Editor.Now = {true, "Project2.dpr", 1, 1, ""};
    Editor.SaveAnswer = false;
    ToolRunner::Start(Tool("$SAVE $EDNAME"), &Editor, nullptr);
    // The single save shows that the editor was asked. Start then returns quietly, since an
    // exception here would fail the test.
    EXPECT_EQ(Editor.Saves, Lines{"active"});
    ExpectNothingStarted();
}

class PromptTest : public ToolRunnerTest {
protected:
    // Shows the dialog, lets `act` work its widgets, and answers with what
    // the dialog closed with.
    void WhenPrompted(std::function<void(TFrmToolParameters&)> act) {
        // The hook takes `act` by copy because it outlives this call. It shows the dialog itself
        // and returns whatever result the dialog has once `act` is done, so `act` has to close it
        // by a button or a key.
        Forms::SetShowModalHook([this, act](QDialog& dialog) {
            auto* prompt = qobject_cast<TFrmToolParameters*>(&dialog);
            if (!prompt) {
                ADD_FAILURE() << "not the parameters' dialog";
                return IDCANCEL;
            }
            ++Prompts;
            prompt->show();
            // Keyboard focus belongs to the active window, and without this focusWidget() need not
            // be the edit box.
            QApplication::setActiveWindow(prompt);
            // The text is taken before `act` can change it, and turned into ANSI to compare with
            // the strings of the tests.
            Shown = ToAnsi(prompt->Edit1->text());
            act(*prompt);
            return prompt->result();
        });
    }

    // The first argument of Ask is fixed to null here; the runner supplies the others.
    const ToolRunner::TPrompt Ask = std::bind_front(&TFrmToolParameters::Ask, nullptr);
    int Prompts = 0;
    std::string Shown;
};

TEST_F(PromptTest, TheExpandedParametersAreShownAndTheEditedOnesUsed) {
    Editor.Now = {true, Folder() + "/a b.pas", 1, 1, ""};
    WhenPrompted([](TFrmToolParameters& prompt) {
        EXPECT_EQ(QApplication::focusWidget(), prompt.Edit1);
        // End moves the caret behind the text and drops a selection, so the typing that follows
        // adds to the parameters and does not replace them.
        QTest::keyClick(prompt.Edit1, Qt::Key_End);
        QTest::keyClicks(prompt.Edit1, QStringLiteral(" \"x y\""));
        QTest::mouseClick(prompt.BtnOk, Qt::LeftButton);
    });
    ToolRunner::Start(Tool("$PROMPT -f $EDNAME"), &Editor, Ask);
    EXPECT_EQ(Prompts, 1);
    // $PROMPT itself leaves no text. The path holds a space, so it is shown in quotes, and the
    // shown text splits again into the same two arguments, with "x y" as the third.
    EXPECT_EQ(Shown, "-f \"" + Folder() + "/a b.pas\"");
    EXPECT_EQ(NextRun(), Run({"-f", Folder() + "/a b.pas", "x y"}, fs::current_path().string()));
}

TEST_F(PromptTest, EnterTakesTheParametersAsShown) {
    WhenPrompted([](TFrmToolParameters& prompt) { QTest::keyClick(prompt.Edit1, Qt::Key_Return); });
    ToolRunner::Start(Tool("$PROMPT 中文"), &Editor, Ask);
    EXPECT_EQ(NextRun(), Run({"中文"}, fs::current_path().string()));
}

TEST_F(PromptTest, CancelStartsNothing) {
    // The plus turns each lambda into a plain function pointer, which gives the list the single
    // element type it needs.
    for (const auto cancel :
         {+[](TFrmToolParameters& prompt) { QTest::mouseClick(prompt.BtnCancel, Qt::LeftButton); },
          +[](TFrmToolParameters& prompt) { QTest::keyClick(prompt.Edit1, Qt::Key_Escape); }}) {
        WhenPrompted(cancel);
        ToolRunner::Start(Tool("$PROMPT x"), &Editor, Ask);
        Forms::SetShowModalHook(nullptr);
        ExpectNothingStarted();
    }
    EXPECT_EQ(Prompts, 2);
}

TEST_F(PromptTest, AQuoteLeftOpenInTheDialogIsRefused) {
    WhenPrompted([](TFrmToolParameters& prompt) {
        // The box starts empty because $PROMPT is the only parameter. The unmatched quote
        // therefore comes from the edited text alone, and shows that this text is checked after
        // the dialog closes.
        QTest::keyClicks(prompt.Edit1, QStringLiteral("\"open"));
        QTest::mouseClick(prompt.BtnOk, Qt::LeftButton);
    });
    try {
        ToolRunner::Start(Tool("$PROMPT"), &Editor, Ask);
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "外壳工具“探针”没有启动：参数中有一个引号没有配对");
    }
    Forms::SetShowModalHook(nullptr);
    ExpectNothingStarted();
}

// The user is asked nothing for a start that cannot happen.
TEST_F(PromptTest, ABadProgramOrFolderIsReportedBeforeThePrompt) {
    // Should a prompt appear after all, this closes it at once, and the count of Prompts at the
    // end tells of it.
    WhenPrompted([](TFrmToolParameters& prompt) { QTest::keyClick(prompt.Edit1, Qt::Key_Return); });
    const std::string script = Folder() + "/tool.sh";
    TemporaryFolder::Put(CodePage::AnsiToUtf8(script), "#!/bin/sh\n");
    const struct {
        const char* name;
        TExternalTool tool;
        std::string message;
    } cases[] = {
        {"missing program",
         {"探针", Folder() + "/gone", "", "$PROMPT", ""},
         "“" + Folder() + "/gone”不存在"},
        {"no program", {"探针", script, "", "$PROMPT", ""}, "“" + script + "”不是程序"},
        {"missing folder",
         {"探针", FProbe.Path(), "", "$PROMPT x", Folder() + "/gone"},
         "起始目录“" + Folder() + "/gone”不存在"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message =
            RaisedMessage<Exception>([&] { ToolRunner::Start(c.tool, &Editor, Ask); });
        // Searching at position 0 only makes this a test of how the message begins; the text after
        // that part may vary.
        EXPECT_EQ(message.rfind("外壳工具“探针”没有启动：" + c.message, 0), 0u) << message;
    }
    EXPECT_EQ(Prompts, 0);
    ExpectNothingStarted();
}

TEST_F(ToolRunnerTest, AMissingFolderOrABadMacroStartsNothing) {
    Editor.Now = {true, Folder() + "/gone/x.pas", 1, 1, ""};
    const struct {
        std::string parameters;
        std::string workDir;
        std::string message;
    } cases[] = {
        {"", "$PATH($EDNAME)",
         "外壳工具“探针”没有启动：起始目录“" + Folder() + "/gone/”不存在或不是文件夹"},
        {"", Folder() + "/gone/x.pas", "起始目录“" + Folder() + "/gone/x.pas”不存在"},
        {"$SAVE $FOO", "", "外壳工具“探针”没有启动：参数中未知的宏“$FOO”"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            ToolRunner::Start(Tool(c.parameters, c.workDir), &Editor, nullptr);
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            // The second case leaves out the common beginning, so each text is looked for anywhere
            // in the message.
            EXPECT_NE(error.Message().find(c.message), std::string::npos) << error.Message();
        }
    }
    // A macro that does not expand is found before anything is saved.
    EXPECT_TRUE(Editor.Saves.empty());
    ExpectNothingStarted();
}

// The desktop's opener would drop the parameters of a file that is no
// program, a script without its run bit among them: the start fails and
// names the file, as it does for a file that is gone.
TEST_F(ToolRunnerTest, AFileTheSystemDoesNotStartIsNamed) {
    const std::string script = Folder() + "/tool.sh";
    TemporaryFolder::Put(CodePage::AnsiToUtf8(script), "#!/bin/sh\n");
    // Starts with the closing quote mark, so a path can be put directly in front of it.
    const std::string notAProgram = "”不是程序，只有程序才能接收参数";
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {script, "外壳工具“探针”没有启动：“" + script + notAProgram},
        {Folder(), "外壳工具“探针”没有启动：“" + Folder() + notAProgram},
        {Folder() + "/gone", "外壳工具“探针”没有启动：“" + Folder() + "/gone”不存在"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const TExternalTool tool{"探针", c.path, "", "-x $ROW", ""};
        EXPECT_EQ(RaisedMessage<Exception>([&] { ToolRunner::Start(tool, &Editor, nullptr); }),
                  c.message);
    }
    ExpectNothingStarted();
}

TEST(FrmToolParametersWindow, ScreenshotWithALongNameAndPath) {
    TFrmToolParameters dialog("一个名字很长很长很长很长很长很长很长很长很长很长的外壳工具",
                              "-n \"/home/用户/我的 项目/源代码/Unit1.pas\" +12 Button1");
    dialog.show();
    // The layout has to settle before the label is measured, or its width would not yet be the one
    // on screen.
    QApplication::processEvents();
    // A hint no wider than the label means the long text is shown uncut.
    EXPECT_LE(dialog.Label1->sizeHint().width(), dialog.Label1->width());
    EXPECT_TRUE(dialog.grab().save(QStringLiteral("LsFrmToolParameters.png"), "PNG"));
}

}  // namespace
