/*
 * Drives the host's main window with typed keys, menu clicks and close requests, and checks the
 * tabs, the pages and the bytes left on disk. A test puts files into the fixture's folder and
 * calls Start with their names; from then on Window, Page and PageAt lead to what was opened.
 * Errors and message boxes end up in Recorder, unless a test sets a message box hook of its own,
 * which it takes back before it goes on. A later Start in the same test begins with a new set of
 * tabs, so loops over cases call it once per case.
 */
#include "host/MainWindow.h"

#include "host/EditorPage.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/HotKey.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/xml/FileBytes.h"
#include "support/TemporaryFolder.h"
#include "tests/host/CountingKeyBinding.h"
#include "tests/host/HostWindowFixture.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

using MainWindowTest = HostWindowTest;

// A unit as the IDE writes one: GBK, CR LF.
const std::string kUnit = ToAnsi(QStringLiteral(
    "unit 单元;\r\n\r\ninterface\r\n\r\n{ 中文注释 }\r\n\r\nimplementation\r\n\r\nend.\r\n"));

// The folder relative names start from, while the object lives.
class CurrentFolder {
public:
    // FPrevious has been read by the time this body runs, since member initializers come first;
    // the destructor therefore goes back to the folder from before the change.
    explicit CurrentFolder(const std::filesystem::path& folder) {
        QDir::setCurrent(QString::fromStdString(folder.string()));
    }
    ~CurrentFolder() { QDir::setCurrent(FPrevious); }

private:
    QString FPrevious = QDir::currentPath();
};

TEST_F(MainWindowTest, AFileIsSavedBackByteForByteAndAnEditKeepsItsLineBreaks) {
    const QString file = Put(QStringLiteral("单元.pas"), kUnit);
    {
        // The relative name has to be resolved while Start runs, because the old current folder is
        // back at the closing brace. FileName must then be the full path in GBK, without the
        // sub/.. step.
        const CurrentFolder current(Folder.Path());
        Start({QStringLiteral("sub/../单元.pas")});
    }
    TEditorPage* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Recorder.Errors.empty());
    EXPECT_EQ(page->FileName(), ToAnsi(file));
    EXPECT_FALSE(page->Unnamed());
    EXPECT_TRUE(page->Saved());
    EXPECT_TRUE(page->toPlainText().contains(QStringLiteral("{ 中文注释 }\n")));
    EXPECT_EQ(TabTexts(), QStringList{QStringLiteral("单元.pas")});

    // Written again, not merely left alone, once the user agrees to
    // overwrite what another program wrote meanwhile.
    TemporaryFolder::Put(file.toStdString(), "changed elsewhere");
    Click("&Save");
    EXPECT_EQ(Contents(file), kUnit);
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].Type, MB_OKCANCEL | MB_ICONWARNING);

    // Typed at the start of the text, x and Return make a line of their own. Return gives the page
    // a line feed, and the save writes it as the file's CR LF: "x\r\n" and then the old bytes.
    Type(page, "x");
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_EQ(TabTexts(), QStringList{QStringLiteral("单元.pas*")});
    EXPECT_EQ(Window().EditorTabs()->tabToolTip(0), file + QStringLiteral(" (modified)"));
    EXPECT_FALSE(page->Saved());
    Click("&Save");
    EXPECT_TRUE(Recorder.Errors.empty());
    EXPECT_EQ(Contents(file), "x\r\n" + kUnit);
    EXPECT_TRUE(page->Saved());
    EXPECT_EQ(TabTexts(), QStringList{QStringLiteral("单元.pas")});
    EXPECT_EQ(Window().EditorTabs()->tabToolTip(0), file);
}

TEST_F(MainWindowTest, EachFileHasItsTabTheLastOnTopAndNoScratchPage) {
    Start({});
    EXPECT_EQ(TabTexts(), QStringList{QStringLiteral("Scratch")});
    EXPECT_EQ(Window().FilePage(), nullptr);

    const QStringList files = {Put(QStringLiteral("a.pas"), "unit a;\n"),
                               Put(QStringLiteral("b&c.dpr"), "program c;\n"),
                               Put(QStringLiteral("单元.pas"), kUnit)};
    Start({files.begin(), files.end()});
    EXPECT_TRUE(Recorder.Errors.empty());
    // The ampersand is no mnemonic.
    EXPECT_EQ(TabTexts(), QStringList({QStringLiteral("a.pas"), QStringLiteral("b&&c.dpr"),
                                       QStringLiteral("单元.pas")}));
    ASSERT_EQ(Window().FilePage(), Page());
    EXPECT_EQ(Page()->FileName(), ToAnsi(files[2]));
}

struct UnreadableCase {
    const char* Name;
    const char* Reason;
    // Makes the path what the case names; nullptr: it is there already.
    void (*Make)(const std::filesystem::path& path);
};

void MakeFifo(const std::filesystem::path& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
}

// /dev/zero reads without end.
void LinkToADevice(const std::filesystem::path& path) {
    std::filesystem::create_symlink("/dev/zero", path);
}

// Bind is what creates the socket's entry in the file system. The entry outlives the descriptor,
// so the path still names a socket after close.
void MakeSocket(const std::filesystem::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, because strcpy also writes the closing null: a path as long as sun_path would
    // run one byte past it.
    ASSERT_LT(path.string().size(), sizeof(address.sun_path));
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
}

// Sparse: the size without the bytes.
void MakeHugeFile(const std::filesystem::path& path) {
    // resize_file needs a file that exists, so an empty one comes first. 300 * 1024 * 1024 bytes
    // are above the 256 MB limit and read as 300.0 MB in the message.
    TemporaryFolder::Put(path, "");
    std::filesystem::resize_file(path, std::uintmax_t{300} * 1024 * 1024);
}

TEST_F(MainWindowTest, AFileThatCannotBeOpenedIsReportedAndTheOthersOpen) {
    const UnreadableCase cases[] = {
        {"missing.pas", "No such file or directory", nullptr},
        {"folder.pas", "Is a directory", nullptr},
        // The IDE names files in GBK, which has no emoji.
        {"😀.pas", "GBK has no characters for its name", nullptr},
        // Refused before they are opened: nothing blocks or reads forever.
        {"fifo.pas", "It is a FIFO (a named pipe), not a file", MakeFifo},
        {"zero.pas", "It is a device, not a file", LinkToADevice},
        {"socket.pas", "It is a socket, not a file", MakeSocket},
        {"huge.pas", "It is 300.0 MB; files over 256 MB are not opened", MakeHugeFile},
    };
    // The folder and the emoji file are made here, before the loop, which is why their cases have
    // no Make; missing.pas has none because it must stay absent.
    std::filesystem::create_directory(Folder.Path() / "folder.pas");
    Put(QStringLiteral("😀.pas"), "unit x;\n");
    const QString first = Put(QStringLiteral("a.pas"), "unit a;\n");
    const QString last = Put(QStringLiteral("b.pas"), "unit b;\n");
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Recorder.Errors.clear();
        const QString unreadable = PathOf(QString::fromUtf8(c.Name));
        if (c.Make) {
            c.Make(unreadable.toStdString());
        }
        // The bad name stands between two good ones: a.pas shows that what was opened before
        // survives the failure, b.pas that opening goes on after it.
        Start({first, unreadable, last});
        ASSERT_EQ(Recorder.Errors.size(), 1u);
        EXPECT_EQ(Recorder.Errors[0].find("Cannot open file \"" + ToAnsi(unreadable) + "\". "), 0u)
            << Recorder.Errors[0];
        EXPECT_NE(Recorder.Errors[0].find(c.Reason), std::string::npos) << Recorder.Errors[0];
        EXPECT_EQ(TabTexts(), QStringList({QStringLiteral("a.pas"), QStringLiteral("b.pas")}));
    }
}

// One step of a single session: Tabs and Current describe the window after it and build on the
// steps before, so their order matters.
struct OpenCase {
    const char* Chosen;  // nullptr: the user cancels
    QStringList Tabs;
    int Current;
};

TEST_F(MainWindowTest, FileOpenOpensTheChosenFileOrShowsItsTab) {
    const QString a = Put(QStringLiteral("a.pas"), "unit a;\n");
    Put(QStringLiteral("单元.pas"), kUnit);
    Start({a});
    std::string filter;
    const char* chosen = nullptr;
    // The hook holds chosen and filter by reference: the loop sets chosen before each click, and
    // the hook reads it when the dialog would open. False stands for a cancelled dialog.
    Dialogs::SetOpenDialogHook([&](TOpenDialog& dialog) {
        filter = dialog.Filter();
        if (!chosen) {
            return false;
        }
        dialog.SetFileName(ToAnsi(PathOf(QString::fromUtf8(chosen))));
        return true;
    });
    // The second and fourth steps choose files that are open already: the two tabs stay two and
    // just the current index moves, 1 to 0 and later 0 to 1. The cancelled step leaves both as
    // they were.
    const OpenCase steps[] = {
        {"单元.pas", {"a.pas", "单元.pas"}, 1},
        {"a.pas", {"a.pas", "单元.pas"}, 0},
        {nullptr, {"a.pas", "单元.pas"}, 0},
        {"单元.pas", {"a.pas", "单元.pas"}, 1},
    };
    for (const OpenCase& step : steps) {
        SCOPED_TRACE(step.Chosen ? step.Chosen : "cancelled");
        chosen = step.Chosen;
        Click("&Open...");
        EXPECT_EQ(TabTexts(), step.Tabs);
        EXPECT_EQ(Window().EditorTabs()->currentIndex(), step.Current);
    }
    EXPECT_TRUE(Recorder.Errors.empty());
    EXPECT_EQ(Page()->FileName(), ToAnsi(PathOf(QStringLiteral("单元.pas"))));
    EXPECT_EQ(filter.find("Delphi source (*.pas;*.dpr;*.dpk;*.inc)|"), 0u);
    EXPECT_NE(filter.find("|Any file (*.*)|*.*"), std::string::npos);
}

struct SaveKeyCase {
    const char* Name;
    Qt::KeyboardModifiers Modifiers;
    bool SavesTheOtherTab;
};

TEST_F(MainWindowTest, CtrlSSavesTheFocusedFileAndShiftCtrlSEveryFile) {
    const SaveKeyCase cases[] = {
        {"Ctrl+S", Qt::ControlModifier, false},
        {"Shift+Ctrl+S", Qt::ControlModifier | Qt::ShiftModifier, true},
    };
    for (const SaveKeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Written again for each case, since the saves of the case before changed them on disk.
        const QString other = Put(QStringLiteral("a.pas"), "unit a;\n");
        const QString focused = Put(QStringLiteral("b.pas"), "unit b;\n");
        Start({other, focused});
        Type(PageAt(0), "x");
        Type(PageAt(1), "y");
        // The key goes to the second page while both have edits, so a.pas on disk tells the two
        // shortcuts apart: it stays "unit a;\n" with Ctrl+S and becomes "xunit a;\n" with Shift.
        Press(PageAt(1), Qt::Key_S, c.Modifiers);
        EXPECT_TRUE(Recorder.Errors.empty());
        EXPECT_EQ(Contents(focused), "yunit b;\n");
        EXPECT_EQ(Contents(other), c.SavesTheOtherTab ? "xunit a;\n" : "unit a;\n");
    }
}

TEST_F(MainWindowTest, AKeymapBindingOfCtrlSComesBeforeSave) {
    const QString file = Put(QStringLiteral("a.pas"), "unit a;\n");
    Start({file});
    int presses = 0;
    Host->Services().AddKeyboardBinding(new CountingKeyBinding(scCtrl | 'S', presses));
    Type(Page(), "x");
    // The binding uses the key up: one press is counted, nothing reaches the disk and the page
    // stays modified.
    Press(Page(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(Contents(file), "unit a;\n");
    EXPECT_FALSE(Page()->Saved());
}

// Closing with unsaved edits asks; the answer saves, drops or keeps them.
TEST_F(MainWindowTest, ClosingWithUnsavedEditsAsksFirst) {
    const struct {
        int Answer;
        bool Closes;
        std::string Saved;
    } cases[] = {
        {IDYES, true, "xunit a;\n"},
        {IDNO, true, "unit a;\n"},
        {IDCANCEL, false, "unit a;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Answer);
        const QString file = Put(QStringLiteral("a.pas"), "unit a;\n");
        // b.pas has no edits, so the list of questions must hold a.pas and nothing more.
        Start({file, Put(QStringLiteral("b.pas"), "unit b;\n")});
        Window().show();
        Type(PageAt(0), "x");
        std::vector<std::string> asked;
        // While close runs, this hook answers in place of the previous one, keeping the text for
        // the check below. It refers to asked and c, so it must be gone before this pass of the
        // loop ends.
        const MessageBox::Hook previous =
            MessageBox::SetHook([&](HWND, const std::string& text, const std::string&, UINT type) {
                asked.push_back(text);
                EXPECT_EQ(type, MB_YESNOCANCEL | MB_ICONQUESTION);
                return c.Answer;
            });
        EXPECT_EQ(Window().close(), c.Closes);
        MessageBox::SetHook(previous);
        EXPECT_EQ(asked, std::vector<std::string>{"Save changes to a.pas?"});
        EXPECT_EQ(Contents(file), c.Saved);
    }
    // Nothing unsaved: nothing to ask.
    Start({Put(QStringLiteral("c.pas"), "unit c;\n")});
    Window().show();
    EXPECT_TRUE(Window().close());
    EXPECT_TRUE(Recorder.Boxes.empty());
}

struct CloseKeyCase {
    const char* Name;
    Qt::Key Key;
    bool Closes;
    std::string Saved;
};

// The real question, answered with Windows' keys: Y saves and closes, N
// closes without saving, Esc keeps the window.
TEST_F(MainWindowTest, TheCloseQuestionTakesYesNoAndEscape) {
    const CloseKeyCase cases[] = {
        {"Y", Qt::Key_Y, true, "xunit a;\n"},
        {"N", Qt::Key_N, true, "unit a;\n"},
        {"Esc", Qt::Key_Escape, false, "unit a;\n"},
    };
    for (const CloseKeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = Put(QStringLiteral("a.pas"), "unit a;\n");
        Start({file});
        Type(Page(), "x");
        // With no hook set, the question appears as a real QMessageBox that takes keys.
        const MessageBox::Hook recorder = MessageBox::SetHook(nullptr);
        QString question;
        // close does not return until the box is answered, so the key press has to be queued
        // beforehand; the timer fires once the box runs its event loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            question = box->text();
            // focusWidget looks in the active window, so the box must be active before the key is
            // sent to it.
            QApplication::setActiveWindow(box);
            QTest::keyClick(QApplication::focusWidget(), c.Key);
        });
        EXPECT_EQ(Window().close(), c.Closes);
        MessageBox::SetHook(recorder);
        EXPECT_EQ(question, QStringLiteral("Save changes to a.pas?"));
        EXPECT_EQ(Contents(file), c.Saved);
    }
}

// Yes with a file that cannot be written: the window stays, the edits too.
TEST_F(MainWindowTest, AFailedSaveOnCloseKeepsTheWindow) {
    std::filesystem::create_directory(Folder.Path() / "sub");
    const QString file = Put(QStringLiteral("sub/a.pas"), "unit a;\n");
    Start({file});
    Type(Page(), "x");
    // The page was read while the folder was there; without it the Yes below has nowhere to write,
    // and close must give false rather than lose the x.
    std::filesystem::remove_all(Folder.Path() / "sub");
    const MessageBox::Hook previous = MessageBox::SetHook(
        [](HWND, const std::string&, const std::string&, UINT) { return IDYES; });
    EXPECT_FALSE(Window().close());
    MessageBox::SetHook(previous);
    ASSERT_EQ(Recorder.Errors.size(), 1u);
    EXPECT_NE(Recorder.Errors[0].find("sub/a.pas"), std::string::npos) << Recorder.Errors[0];
    EXPECT_FALSE(Page()->Saved());
}

struct ToolKeyWindowCase {
    const char* Name;
    Qt::WindowModality Modality;
    bool HotKeyField;
    int Presses;
};

// A tool's key reaches the keymap in the experts' own windows (the tools
// manager, the encryption window), not in a modal dialog, which keeps its keys.
TEST_F(MainWindowTest, AToolKeyWorksInEveryWindowButAModalOne) {
    const ToolKeyWindowCase cases[] = {
        {"NonModal", Qt::NonModal, false, 1},
        {"Modal", Qt::ApplicationModal, false, 0},
        // A hotkey field takes the key as the one it records.
        {"HotKeyField", Qt::NonModal, true, 0},
    };
    for (const ToolKeyWindowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Start({});
        int presses = 0;
        Host->Services().AddKeyboardBinding(new CountingKeyBinding(scCtrl | 'S', presses));
        Window().show();
        QWidget other;
        // Set before show: Qt applies a change of modality to a visible window no sooner than its
        // next show.
        other.setWindowModality(c.Modality);
        QLineEdit* field = c.HotKeyField ? new THotKey(&other) : new QLineEdit(&other);
        other.show();
        QApplication::setActiveWindow(&other);
        field->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(presses, c.Presses);
    }
}

}  // namespace
