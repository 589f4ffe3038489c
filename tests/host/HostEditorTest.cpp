/*
 * Checks the buffer, view and writer that an expert gets from the host against keys pressed in the
 * page and bytes on disk. A test opens a file or creates a module, takes the top buffer or view,
 * acts through the keyboard or the interface, and compares what both sides then say. Lines and
 * columns count from 1 and text positions from 0, both in GBK bytes. A writer's edits reach the
 * text only when its last reference goes, so tests clear the pointer before they read the result.
 */
#include "host/HostEditor.h"

#include "host/EditorPage.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/xml/FileBytes.h"
#include "tests/host/HostFixture.h"

#include <QAction>
#include <QTabWidget>
#include <QtTest/QTest>
#include <ostream>
#include <utility>
#include <vector>

// Found by argument-dependent lookup, so outside the unnamed namespace.
static void PrintTo(const TOTAEditPos& pos, std::ostream* os) {
    *os << "line " << pos.Line << ", column " << pos.Col;
}

namespace {

// GBK, CR LF; the last line ends in a break, so a fourth, empty line follows.
const std::string kProgram =
    ToAnsi(QStringLiteral("program 工程;\r\n  s := '中文abc';\r\nend.\r\n"));

using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;

// The editor services of a host of each version, on files of the test's own.
class HostEditorTest : public HostFixture {
protected:
    HostEditorTest() {
        Dialogs::SetSaveDialogHook([this](TSaveDialog& dialog) {
            // Noted before the cancel check, so a cancelled dialog counts as asked too.
            Offered.push_back(dialog.FileName());
            if (SaveAsTarget.empty()) {
                return false;
            }
            dialog.SetFileName(SaveAsTarget);
            return true;
        });
    }
    // The hook captures this and must not outlive the fixture.
    ~HostEditorTest() override { Dialogs::SetSaveDialogHook(nullptr); }

    IPtr<IOTAEditorServices> Editors() {
        return Supports<IOTAEditorServices>(Services().AsInterface(), Version());
    }
    IPtr<IOTAModuleServices> ModuleServices() {
        return Supports<IOTAModuleServices>(Services().AsInterface(), Version());
    }
    // Writes a file of the hive's folder and opens it; its full ANSI name.
    std::string OpenFile(const std::string& name, const std::string& bytes) {
        const std::string path = Hive.Folder() + "/" + name;
        FileBytes::Replace(path, bytes);
        // The name is held as GBK bytes and has to be converted for the window, which takes a
        // QString; tests compare the returned bytes with GetFileName.
        Host.Window().OpenFile(FromAnsi(path));
        return path;
    }
    void CreateModule() {
        ModuleServices()->CreateModule(new TestWizard::TCreator(Version(), nullptr));
    }
    TEditorPage* Page() { return Host.Window().CurrentPage(); }
    void Press(const Keys& keys) {
        // The page needs the focus for the keys to act on it as a user's would.
        Page()->setFocus();
        for (const auto& [key, modifiers] : keys) {
            QTest::keyClick(Page(), key, modifiers);
        }
    }
    void Type(const char* text) {
        Page()->setFocus();
        QTest::keyClicks(Page(), text);
    }

    std::string SaveAsTarget;  // empty: Save As is cancelled
    std::vector<std::string> Offered;
};

TEST_P(HostEditorTest, TheScratchPageIsNoFileUntilSavedAsOne) {
    // The scratch page is open here, yet both calls answer null, so an expert has to check before
    // use.
    EXPECT_FALSE(Editors()->GetTopBuffer());
    EXPECT_FALSE(Editors()->GetTopView());
    SaveAsTarget = Hive.Folder() + "/Scratch.dpr";
    FileCommand(Host.Window(), "Save &As...")->Action()->trigger();
    const IPtr<IOTAEditBuffer> buffer = Editors()->GetTopBuffer();
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->GetFileName(), SaveAsTarget);
    EXPECT_FALSE(buffer->GetModified());
}

TEST_P(HostEditorTest, AModulePageIsABufferUnderItsOwnNameUntilSaved) {
    CreateModule();
    const IPtr<IOTAEditBuffer> buffer = Editors()->GetTopBuffer();
    ASSERT_TRUE(buffer);
    // No folder in the name, as the module has not been written anywhere; for the same reason it
    // counts as modified before any key is pressed.
    EXPECT_EQ(buffer->GetFileName(), "Project1.dpr");
    EXPECT_TRUE(buffer->GetModified());
    EXPECT_EQ(Editors()->GetTopView()->GetBuffer()->GetFileName(), "Project1.dpr");
}

TEST_P(HostEditorTest, AFileBufferTellsItsNameAndWhetherItIsChanged) {
    const std::string path = OpenFile(ToAnsi(QStringLiteral("单元.pas")), kProgram);
    // The buffer is fetched once and asked again after typing and after saving, so it has to
    // report the page's present state, not the state when it was handed out.
    const IPtr<IOTAEditBuffer> buffer = Editors()->GetTopBuffer();
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->GetFileName(), path);
    EXPECT_FALSE(buffer->GetModified());
    Type("x");
    EXPECT_TRUE(buffer->GetModified());
    EXPECT_TRUE(buffer->Save());
    EXPECT_FALSE(buffer->GetModified());
    EXPECT_EQ(FileBytes::Read(path), "x" + kProgram);
    // A page that already has a file is saved without the dialog.
    EXPECT_TRUE(Offered.empty());
}

struct CursorCase {
    const char* Name;
    Keys Moves;
    TOTAEditPos Expected;
};

TEST_P(HostEditorTest, TheCursorColumnCountsGbkBytes) {
    OpenFile("Project1.dpr", kProgram);
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Keys top = {{Qt::Key_Home, Qt::ControlModifier}};
    Keys afterChinese = {{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Down, none}};
    // Ten steps to the right pass eight Latin characters and two Chinese ones. That is 8 + 2 * 2 =
    // 12 bytes, so the cursor stands at column 13, not 11.
    afterChinese.insert(afterChinese.end(), 10, {Qt::Key_Right, none});  // "  s := '中文"
    const CursorCase cases[] = {
        {"start", top, {1, 1}},
        {"after two Chinese characters", afterChinese, {13, 2}},
        {"end of a line with Chinese",
         {top[0], {Qt::Key_Down, none}, {Qt::Key_End, none}},
         {18, 2}},
        {"end of the text", {{Qt::Key_End, Qt::ControlModifier}}, {1, 4}},
    };
    // The cases share one page; each begins with Ctrl+Home or Ctrl+End, so none depends on where
    // the one before left the cursor.
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Press(c.Moves);
        EXPECT_EQ(Editors()->GetTopView()->GetCursorPos(), c.Expected);
    }
}

TEST_P(HostEditorTest, LineTextIsTheLineInGbkWithoutItsBreak) {
    OpenFile("Project1.dpr", kProgram);
    const std::pair<int, std::string> cases[] = {
        {1, ToAnsi(QStringLiteral("program 工程;"))},
        {2, ToAnsi(QStringLiteral("  s := '中文abc';"))},
        {3, "end."},
        {4, ""},
        {5, ""},
        {0, ""},
        {-1, ""},
    };
    const IPtr<IOTAEditBuffer> buffer = Editors()->GetTopBuffer();
    for (const auto& [line, text] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(buffer->GetLineText(line), text);
    }
}

TEST_P(HostEditorTest, ASelectionOverTwoLinesEndsItsLineInCrLf) {
    OpenFile("Project1.dpr", kProgram);
    const IPtr<IOTAEditView> view = Editors()->GetTopView();
    EXPECT_EQ(view->GetSelectedText(), "");
    Keys keys = {{Qt::Key_Home, Qt::ControlModifier}};
    keys.insert(keys.end(), 8, {Qt::Key_Right, Qt::NoModifier});  // "program "
    keys.push_back({Qt::Key_End, Qt::ShiftModifier});
    // One key step crosses the whole break, though the selected text then holds two bytes for it;
    // the other three steps take the two spaces and the "s".
    keys.insert(keys.end(), 4, {Qt::Key_Right, Qt::ShiftModifier});  // the break, "  s"
    Press(keys);
    EXPECT_EQ(view->GetSelectedText(), ToAnsi(QStringLiteral("工程;\r\n  s")));
}

TEST_P(HostEditorTest, ABufferAndViewOfAClosedPageAnswerEmpty) {
    OpenFile("Project1.dpr", kProgram);
    const IPtr<IOTAEditView> view = Editors()->GetTopView();
    const IPtr<IOTAEditBuffer> buffer = view->GetBuffer();
    IPtr<IOTAEditWriter> writer = buffer->CreateUndoableWriter();
    // Leaves a deletion pending, so that releasing the writer after the page is gone has something
    // it must drop quietly.
    writer->DeleteTo(10);
    delete Page();
    writer = {};
    // Requests that would change or save the text raise once the page is gone, while the questions
    // below answer empty, zero or false.
    EXPECT_THROW(buffer->CreateUndoableWriter(), Exception);
    EXPECT_EQ(buffer->GetText(), "");
    EXPECT_EQ(view->CharPosToPos({5, 2}), 0);
    EXPECT_EQ(buffer->GetFileName(), "");
    EXPECT_FALSE(buffer->GetModified());
    EXPECT_EQ(buffer->GetLineText(1), "");
    EXPECT_EQ(view->GetCursorPos(), TOTAEditPos{});
    EXPECT_EQ(view->GetSelectedText(), "");
    EXPECT_THROW(buffer->Save(), Exception);
    // The view still hands out a buffer object, so a chained call like this one meets an empty
    // name and not a null pointer.
    EXPECT_EQ(view->GetBuffer()->GetFileName(), "");
}

struct PositionCase {
    const char* Name;
    std::string Text;
    TOTAEditPos Place;
    int Position;
};

// A position counts GBK bytes and each line break as CR LF, whatever break
// the file has; a place beyond a line or the text is its end.
TEST_P(HostEditorTest, APlaceIsThePositionOfItsGbkBytesWithCrLfBreaks) {
    const std::string lf = ToAnsi(QStringLiteral("工程\n中"));
    const PositionCase cases[] = {
        {"start", kProgram, {1, 1}, 0},
        {"before a Chinese character", kProgram, {9, 1}, 8},
        {"after one Chinese character", kProgram, {11, 1}, 10},
        {"inside a Chinese character", kProgram, {10, 1}, 8},
        {"end of a line", kProgram, {14, 1}, 13},
        {"a column past the line's end", kProgram, {40, 1}, 13},
        {"after the first CR LF", kProgram, {1, 2}, 15},
        {"after two Chinese characters", kProgram, {13, 2}, 27},
        {"after two CR LF", kProgram, {1, 3}, 34},
        {"the empty last line", kProgram, {1, 4}, 40},
        {"a line past the end", kProgram, {1, 9}, 40},
        {"a line past a last line without break", "end.\r\nx", {1, 5}, 7},
        {"a line before the first", kProgram, {3, 0}, 2},
        {"a LF break counts two", lf, {1, 2}, 6},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const PositionCase& c = cases[i];
        SCOPED_TRACE(c.Name);
        OpenFile("p" + std::to_string(i) + ".pas", c.Text);
        const IPtr<IOTAEditView> view = Editors()->GetTopView();
        EXPECT_EQ(view->CharPosToPos(c.Place), c.Position);
    }
    // The last case's page is still on top. Its LF reads as CR LF here, the same form the
    // positions count in, which lets a position serve as an index into GetText.
    EXPECT_EQ(Editors()->GetTopBuffer()->GetText(), ToAnsi(QStringLiteral("工程\r\n中")));
}

TEST_P(HostEditorTest, TheBlockIsTheSelectionOrTheCursorAndItsPositionsHoldItsText) {
    OpenFile("Project1.dpr", kProgram);
    const IPtr<IOTAEditView> view = Editors()->GetTopView();
    Keys keys = {{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Down, Qt::NoModifier}};
    keys.insert(keys.end(), 8, {Qt::Key_Right, Qt::NoModifier});  // "  s := '"
    Press(keys);
    // With nothing selected, both ends of the block are the cursor.
    EXPECT_EQ(view->GetBlockStart(), (TOTAEditPos{9, 2}));
    EXPECT_EQ(view->GetBlockAfter(), (TOTAEditPos{9, 2}));
    // "中文abc';", the break and "e", selected from its end backwards.
    keys = {{Qt::Key_Down, Qt::NoModifier},
            {Qt::Key_Home, Qt::NoModifier},
            {Qt::Key_Right, Qt::NoModifier}};
    // Nine steps back from behind the "e": the "e", the break, two signs, three Latin letters and
    // two Chinese characters. The cursor ends at the front of the selection, yet the block must
    // still run from the earlier place to the later.
    keys.insert(keys.end(), 9, {Qt::Key_Left, Qt::ShiftModifier});
    Press(keys);
    EXPECT_EQ(view->GetBlockStart(), (TOTAEditPos{9, 2}));
    EXPECT_EQ(view->GetBlockAfter(), (TOTAEditPos{2, 3}));
    const int start = view->CharPosToPos(view->GetBlockStart());
    const int after = view->CharPosToPos(view->GetBlockAfter());
    // Start is 15 + 8 = 23 and after is 34 + 1 = 35, so 12 bytes are cut out: 4 Chinese, 3
    // letters, 2 signs, 2 for the break and the "e".
    EXPECT_EQ(view->GetBuffer()->GetText().substr(start, after - start), view->GetSelectedText());
    EXPECT_EQ(view->GetSelectedText(), ToAnsi(QStringLiteral("中文abc';\r\ne")));
}

struct WriterCase {
    const char* Name;
    // A plain function pointer, so the lambdas below can capture nothing and work on the writer
    // alone.
    void (*Write)(IOTAEditWriter& writer);
    std::string Expected;
};

// Whatever the writer did is one step that one Ctrl+Z in the editor undoes.
TEST_P(HostEditorTest, TheWriterChangesTheTextAsOneUndoStep) {
    // The writer walks once through the original text: CopyTo keeps everything up to a position,
    // DeleteTo drops it, and Insert adds text at the place reached. Positions always refer to the
    // original, whatever was inserted before.
    const WriterCase cases[] = {
        {"a word and a break replaced by two lines",
         [](IOTAEditWriter& w) {
             w.CopyTo(8);
             w.DeleteTo(17);
             w.Insert("X\r\nY");
         },
         ToAnsi(QStringLiteral("program X\r\nYs := '中文abc';\r\nend.\r\n"))},
        {"Chinese characters deleted",
         [](IOTAEditWriter& w) {
             // Bytes 23 to 27 are the two Chinese characters, 15 + 8 up to four bytes further.
             w.CopyTo(23);
             w.DeleteTo(27);
         },
         ToAnsi(QStringLiteral("program 工程;\r\n  s := 'abc';\r\nend.\r\n"))},
        {"inserted at the start and after the end",
         [](IOTAEditWriter& w) {
             w.Insert("{");
             // The text is 40 bytes long; a position beyond it stops at the end.
             w.CopyTo(99);
             w.Insert(ToAnsi(QStringLiteral("尾")));
         },
         "{" + kProgram + ToAnsi(QStringLiteral("尾"))},
        {"two inserts at one place, then a deletion there",
         [](IOTAEditWriter& w) {
             w.CopyTo(34);
             w.Insert("a");
             // The bare LF becomes a CR LF in the text, as the expected result shows.
             w.Insert("b\n");
             w.DeleteTo(38);
             // The three inserted bytes do not count: 38 is the end of "end." in the original.
             EXPECT_EQ(w.GetCurrentPos(), 38);
         },
         ToAnsi(QStringLiteral("program 工程;\r\n  s := '中文abc';\r\nab\r\n\r\n"))},
        {"nothing but copied", [](IOTAEditWriter& w) { w.CopyTo(40); }, kProgram},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const WriterCase& c = cases[i];
        SCOPED_TRACE(c.Name);
        OpenFile("w" + std::to_string(i) + ".pas", kProgram);
        const IPtr<IOTAEditBuffer> buffer = Editors()->GetTopBuffer();
        IPtr<IOTAEditWriter> writer = buffer->CreateUndoableWriter();
        c.Write(*writer.get());
        EXPECT_EQ(buffer->GetText(), kProgram) << "changed before the writer was released";
        writer = {};
        EXPECT_EQ(buffer->GetText(), c.Expected);
        // A single Ctrl+Z has to bring back the whole original, even for a case with several
        // inserts and a deletion.
        Press({{Qt::Key_Z, Qt::ControlModifier}});
        EXPECT_EQ(buffer->GetText(), kProgram);
    }
}

// An expert sees a character GBK lacks as "?": deleting it through the
// writer would lose it, so the writer refuses and the text stays; the rest
// of a UTF-8 file is written as usual.
TEST_P(HostEditorTest, TheWriterKeepsWhatTheExpertCouldNotSee) {
    OpenFile("Unit1.pas", "a := '\xF0\x9F\x98\x80';\nb := 1;\n");
    const IPtr<IOTAEditBuffer> buffer = Editors()->GetTopBuffer();
    const std::string before = buffer->GetText();
    IPtr<IOTAEditWriter> writer = buffer->CreateUndoableWriter();
    // The character outside GBK reads as one "?" at position 6, though it takes four bytes in the
    // file. With the break counted as two, the "b" of the next line is at 11.
    writer->CopyTo(6);
    EXPECT_THROW(writer->DeleteTo(8), Exception);
    // The refused deletion does not spoil the writer: it goes on from here and its later edits
    // still arrive.
    writer->CopyTo(11);
    writer->DeleteTo(12);
    writer->Insert("c");
    writer = {};
    EXPECT_EQ(buffer->GetText(), "a := '?';\r\nc := 1;\r\n");
    EXPECT_EQ(buffer->GetText().substr(0, 8), before.substr(0, 8));
}

TEST_P(HostEditorTest, TheWriterNeverGoesBack) {
    OpenFile("Project1.dpr", kProgram);
    const IPtr<IOTAEditWriter> writer = Editors()->GetTopBuffer()->CreateUndoableWriter();
    writer->CopyTo(10);
    // Position 10 lies between the two Chinese characters and 9 is behind it; both refusals must
    // leave the writer where it was.
    EXPECT_THROW(writer->CopyTo(9), Exception);
    EXPECT_THROW(writer->DeleteTo(9), Exception);
    EXPECT_EQ(writer->GetCurrentPos(), 10);
}

struct SaveCase {
    const char* Name;
    std::string Target;  // Save As answers it; empty: cancelled
    bool Saved;
    bool Raises;
};

TEST_P(HostEditorTest, SavingAnUnnamedModuleAsksForAFile) {
    const SaveCase cases[] = {
        {"answered", Hive.Folder() + "/Saved.dpr", true, false},
        {"cancelled", "", false, false},
        {"folder missing", Hive.Folder() + "/missing/Saved.dpr", false, true},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CreateModule();
        SaveAsTarget = c.Target;
        Offered.clear();
        const IPtr<IOTAEditBuffer> buffer = Editors()->GetTopBuffer();
        // Read before saving, because a successful save replaces it with the target.
        const std::string name = buffer->GetFileName();
        if (c.Raises) {
            // A failed write reaches the expert as an exception, while a cancelled dialog is only
            // a false result.
            EXPECT_THROW(buffer->Save(), EFCreateError);
        } else {
            EXPECT_EQ(buffer->Save(), c.Saved);
        }
        EXPECT_EQ(Offered, std::vector<std::string>{name});
        // Whether cancelled or failed, the module stays modified and keeps its old name.
        EXPECT_EQ(buffer->GetModified(), !c.Saved);
        EXPECT_EQ(buffer->GetFileName(), c.Saved ? c.Target : name);
        if (c.Saved) {
            EXPECT_EQ(FileBytes::Read(c.Target), TestWizard::SourceFor("Project1"));
        }
    }
}

// The scratch page and a file are changed, another file is not but was
// changed on disk since, and a new module was never saved. Declining to name
// the module's file stops Save All; the file before it is saved by then.
TEST_P(HostEditorTest, SaveAllWritesTheChangedFilesAndModulesOnly) {
    Type("z");
    const std::string changed = OpenFile("changed.pas", kProgram);
    Type("x");
    const std::string untouched = OpenFile("untouched.pas", kProgram);
    // Writing this page would put the old text back over these bytes, so the check at the end
    // shows that Save All passed it by.
    FileBytes::Replace(untouched, "changed elsewhere");
    CreateModule();
    const IPtr<IOTAEditBuffer> module = Editors()->GetTopBuffer();

    // SaveAsTarget is still empty, so the dialog for the module is cancelled.
    EXPECT_FALSE(ModuleServices()->SaveAll());
    EXPECT_EQ(Offered, std::vector<std::string>{"Project1.dpr"});
    EXPECT_EQ(FileBytes::Read(changed), "x" + kProgram);
    EXPECT_TRUE(module->GetModified());

    SaveAsTarget = Hive.Folder() + "/Saved.dpr";
    EXPECT_TRUE(ModuleServices()->SaveAll());
    // One question from each of the two calls, both for the module; the changed file and the
    // scratch page cause none.
    EXPECT_EQ(Offered, std::vector<std::string>(2, "Project1.dpr"));
    EXPECT_FALSE(module->GetModified());
    EXPECT_EQ(FileBytes::Read(SaveAsTarget), TestWizard::SourceFor("Project1"));
    EXPECT_EQ(FileBytes::Read(untouched), "changed elsewhere");
    // Tab 0 is the scratch page: its typed "z" stays unsaved, and that does not keep Save All from
    // answering true.
    EXPECT_FALSE(static_cast<TEditorPage*>(Host.Window().EditorTabs()->widget(0))->Saved());
    EXPECT_TRUE(Recorder.Errors.empty());
}

LS_FOR_BOTH_IDES(HostEditorTest);

}  // namespace
