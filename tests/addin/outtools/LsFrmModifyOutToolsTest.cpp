// The external tool edit dialog, driven as a person drives it: mouse clicks
// and key presses on the shown dialog. The file-open dialog answers through
// its hook and message boxes are recorded, so nothing waits on a window.

#include "addin/ide/BuildProfile.h"
#include "addin/outtools/LsFrmModifyOutTools.h"
#include "addin/outtools/ToolLaunch.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/HotKey.h"
#include "platform/winapi/AnsiQString.h"
#include "support/DesignedControl.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Drives the real tool edit dialog and reads back what it shows, what it returns and which
// messages it raised. The shared fixture owns one form, the answer for the file-open dialog and
// the list of configured tools; a test usually chooses add or modify mode, shows the form, clicks
// and types, then checks result(), Tool() and the recorded boxes. Key presses go to the widget
// that has the focus, so a form must be shown and a field clicked before typing. Two parameterised
// suites build on the same fixture for refused entries and duplicate tools, and a last test
// without it saves a picture.
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;

// Reads the text through Qt's property system, so one helper serves labels, line edits, buttons
// and the hotkey field. A widget without a text property gives an empty string, just like an empty
// field.
std::string Text(const QWidget* control) {
    return ToAnsi(control->property("text").toString());
}

// Activates the window as well as showing it: QApplication::focusWidget() is null while no window
// of the application is active, and Press and TypeOver send their keys there.
void Show(QDialog& form) {
    form.show();
    QApplication::setActiveWindow(&form);
}

void Click(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton);
}

// Sends the key to whichever widget has the focus at that moment, so the target changes after a
// Tab or a click. Callers put the focus in place first.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = None) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Replaces the text of the focused field, as typing over a selection does.
void TypeOver(const char* ascii) {
    // Ctrl+A selects the old text and the first typed character replaces it. An empty string types
    // nothing and so leaves the old text standing; RefusalTest passes one only for fields that
    // start empty.
    Press(Qt::Key_A, Ctrl);
    QTest::keyClicks(QApplication::focusWidget(), QLatin1String(ascii));
}

// What a file-open dialog was set up with when it came up, copied by the hook so that a test can
// look at it after the click has returned.
struct OpenedDialog {
    QWidget* Owner;
    std::string Filter;
    int FilterIndex;
};

// The open-dialog hook, the modal hook and the application title are shared by the whole process,
// so the fixture sets what it needs for one test and puts things back in its destructor. The
// destructor's body runs while the members, Form included, are still alive.
class FrmModifyOutToolsTest : public testing::Test {
protected:
    FrmModifyOutToolsTest() {
        // The hook captures this fixture, which is why it has to be replaced before the fixture
        // goes. An opening is recorded before the answer is looked at, so a cancelled dialog
        // counts in Opened too. A Picked that holds an empty string is still an accepted dialog,
        // only with an empty file name.
        FPreviousHook = Dialogs::SetOpenDialogHook([this](TOpenDialog& dialog) {
            Opened.push_back({dialog.Owner(), dialog.Filter(), dialog.FilterIndex()});
            if (!Picked) {
                return false;
            }
            dialog.SetFileName(*Picked);
            return true;
        });
        FTitle = Application->Title();
        // A known title, because the message about a missing file is expected to carry the
        // application's title as its caption.
        Application->SetTitle("Delphi 7");
    }
    ~FrmModifyOutToolsTest() override {
        Dialogs::SetOpenDialogHook(FPreviousHook);
        // The modal hook is cleared, not restored: the one test that sets it captures the fixture
        // in it, and it must not outlive that test.
        Forms::SetShowModalHook(nullptr);
        Application->SetTitle(FTitle);
    }

    // The manager's way to add: the configured tools for the duplicate check.
    void AddMode(TFrmModifyOutTools& form) { form.BeginAdd(Configured); }
    // The manager's way to modify a tool.
    void ModifyMode(const std::string& path, const std::string& name, const std::string& keyText) {
        // ModifyMode takes the path first, while TExternalTool starts with the name, then the
        // path, then the shortcut text, so the arguments change places here.
        Form.BeginModify({name, path, keyText});
    }
    void Pick(const std::string& path) {
        // Picked keeps its value after the click, so a later click on Button1 is answered with the
        // same file until a test assigns another.
        Picked = path;
        Click(Form.Button1);
    }

    // Declared before Form, so it is in place when the form is built and is destroyed only after
    // it.
    MessageBoxRecorder Recorder;
    // The file the person picks in the file-open dialog; none: cancelled.
    std::optional<std::string> Picked;
    std::vector<OpenedDialog> Opened;
    // Handed to the form by AddMode, so a test fills it before that call. Declared before Form, it
    // also outlives it.
    std::vector<TExternalTool> Configured;
    TFrmModifyOutTools Form;

private:
    Dialogs::OpenDialogHook FPreviousHook;
    std::string FTitle;
};

TEST_F(FrmModifyOutToolsTest, ControlsSitAtTheirDesignedPlacesWithTheirTexts) {
    // Labels size themselves to their text: only a designed width is checked.
    // The buttons move down under the fields added below the design.
    const struct {
        const char* Name;
        QRect Geometry;
        const char* Text;
    } controls[] = {
        {"Label2", {8, 8, 105, 0}, "指定外壳文件路径"},
        {"Button1", {108, 4, 34, 19}, "选择"},
        {"Panel1", {4, 25, 227, 54}, nullptr},
        {"Label1", {8, 89, 33, 0}, "名称"},
        {"Edit1", {52, 86, 179, 21}, ""},
        {"Label4", {10, 119, 0, 0}, "快捷键"},
        {"HotKey1", {52, 115, 178, 19}, ""},
    };
    for (const auto& c : controls) {
        const auto* control = Form.findChild<QWidget*>(QLatin1String(c.Name));
        ASSERT_NE(control, nullptr) << c.Name;
        // Geometry is relative to the parent, so the designed coordinates mean something only for
        // direct children of the form.
        EXPECT_EQ(control->parentWidget(), &Form) << c.Name;
        ExpectDesigned(control, c.Geometry, c.Text);
    }
    EXPECT_EQ(ToAnsi(Form.windowTitle()), "外壳修改");
    // Equal minimum and maximum sizes are what make the dialog impossible to resize.
    EXPECT_EQ(Form.minimumSize(), Form.maximumSize());
    EXPECT_GE(Form.width(), 240);
    EXPECT_EQ(Form.font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(Form.font().pixelSize(), 11);
    EXPECT_EQ(ToAnsi(Form.Button1->font().family()), "宋体");
    EXPECT_EQ(Form.Button1->font().pixelSize(), 12);
    EXPECT_EQ(Form.Panel1->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(Form.Label3->parentWidget(), Form.Panel1);
    // The path label fills the panel inside its frame, so a long path has the whole inner area to
    // wrap in.
    EXPECT_EQ(Form.Label3->geometry(), Form.Panel1->contentsRect());
    EXPECT_TRUE(Form.Label3->wordWrap());
    EXPECT_EQ(Text(Form.Label3), "");
    EXPECT_EQ(Form.HotKey1->HotKey(), 0);
    const QPoint desktopCentre = QGuiApplication::primaryScreen()->geometry().center();
    // Centres are whole pixels, so an odd difference in size leaves one pixel of rounding. The sum
    // of both offsets is compared, which allows one pixel in one direction but not in both.
    EXPECT_LE((Form.geometry().center() - desktopCentre).manhattanLength(), 1);
}

// The state before BeginAdd or BeginModify is called. Several tests below use the form just like
// this, with Button1 still able to pick a file.
TEST_F(FrmModifyOutToolsTest, StartsInModifyModeWithNothingChosen) {
    EXPECT_FALSE(Form.FAddMode);
    EXPECT_EQ(Form.FConfigured, nullptr);
    EXPECT_EQ(Form.Tool(), TExternalTool());
    EXPECT_EQ(Form.FShortCutText, "");
}

TEST_F(FrmModifyOutToolsTest, TabOrderFollowsTheDesignAndStartsAtTheName) {
    const std::vector<std::string> designed = {"Edit1", "Panel1",    "Button1",
                                               "BtnOk", "BtnCancel", "HotKey1"};
    std::vector<std::string> order;
    // The focus chain is a ring that also runs through widgets outside the design, such as the
    // parameters' field. Their names are skipped, so this checks the relative order of the
    // designed controls, not that they are neighbours. The walk ends when it is back at Edit1.
    QWidget* widget = Form.Edit1;
    do {
        const std::string name = widget->objectName().toStdString();
        if (std::find(designed.begin(), designed.end(), name) != designed.end()) {
            order.push_back(name);
        }
        widget = widget->nextInFocusChain();
    } while (widget != Form.Edit1);
    EXPECT_EQ(order, designed);

    Show(Form);
    EXPECT_EQ(QApplication::focusWidget(), Form.Edit1);
    // The panel takes no focus: Tab goes from the name to the button.
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form.Button1);
}

TEST_F(FrmModifyOutToolsTest, ChoosingAFileShowsItsPathAndNamesTheToolAfterIt) {
    Show(Form);
    Pick("/opt/工具/记事本.exe");
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0].Owner, &Form);
    EXPECT_EQ(Opened[0].Filter, "可执行文件|*.exe|所有文件(*.*)|*.*");
    // The index counts from one, so the dialog opens on the filter's first entry, the executables.
    EXPECT_EQ(Opened[0].FilterIndex, 1);
    EXPECT_EQ(Text(Form.Label3), "/opt/工具/记事本.exe");
    // The name is the last part of the path with its extension kept: /opt/工具/记事本.exe gives
    // 记事本.exe.
    EXPECT_EQ(Text(Form.Edit1), "记事本.exe");

    // A typed name is replaced when another file is picked.
    Click(Form.Edit1);
    TypeOver("Editor");
    Pick("/usr/bin/vi");
    EXPECT_EQ(Text(Form.Label3), "/usr/bin/vi");
    EXPECT_EQ(Text(Form.Edit1), "vi");
}

TEST_F(FrmModifyOutToolsTest, NoFileChosenChangesNothing) {
    Form.Label3->setText(QStringLiteral("/a/b"));
    Form.Edit1->setText(QStringLiteral("name"));
    Show(Form);
    // Two ways to choose nothing: without a value the hook returns false, as for Cancel, and with
    // "" it returns true with an empty file name. Both must leave path and name alone.
    for (const std::optional<std::string>& answer : {std::optional<std::string>(), {""}}) {
        Picked = answer;
        Click(Form.Button1);
        EXPECT_EQ(Text(Form.Label3), "/a/b");
        EXPECT_EQ(Text(Form.Edit1), "name");
    }
    // Shows that the dialog did open both times, so the unchanged texts are not due to a click
    // that did nothing.
    EXPECT_EQ(Opened.size(), 2u);
}

TEST_F(FrmModifyOutToolsTest, NameTypedAfterPickingIsTheResult) {
    AddMode(Form);
    Show(Form);
    Pick("/usr/bin/gvim");
    // The typing has to come after the picking, since a pick overwrites the name. OK must then
    // take the field as it stands and not derive the name from the file again.
    Click(Form.Edit1);
    TypeOver("Editor");
    Click(Form.BtnOk);
    EXPECT_EQ(Form.result(), IDOK);
    EXPECT_EQ(Text(Form.Edit1), "Editor");
    EXPECT_EQ(Text(Form.Label3), "/usr/bin/gvim");
}

TEST_F(FrmModifyOutToolsTest, OkWithoutFileSaysSoAndFocusesTheChooseButton) {
    AddMode(Form);
    Show(Form);
    Click(Form.Edit1);
    TypeOver("x");
    Click(Form.BtnOk);
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].Text, "请指定一个外壳文件");
    // This message has the application's title and no icon, unlike the duplicate and macro
    // messages, which are captioned 消息 and carry one.
    EXPECT_EQ(Recorder.Boxes[0].Caption, "Delphi 7");
    EXPECT_EQ(Recorder.Boxes[0].Type, MB_OK);
    EXPECT_EQ(QApplication::focusWidget(), Form.Button1);
    EXPECT_TRUE(Form.isVisible());
    // A result of 0 means the dialog has not been finished; OK would leave IDOK and Cancel
    // IDCANCEL.
    EXPECT_EQ(Form.result(), 0);
}

TEST_F(FrmModifyOutToolsTest, OkWithoutFileLeavesTheFocusWhenChoosingIsDisabled) {
    // Modify mode disables Button1, so with an empty path there is no chooser to send the focus
    // to. It stays on BtnOk, where the click put it.
    ModifyMode("", "A", "");
    Show(Form);
    Click(Form.BtnOk);
    EXPECT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), Form.BtnOk);
    EXPECT_TRUE(Form.isVisible());
}

// Compared without surrounding blanks and without regard to the case of
// ASCII letters; "癆" and "癮" differ only in the case of their trail byte.
TEST_F(FrmModifyOutToolsTest, ConfiguredFileIsRefusedOncePerMatchingTool) {
    // Messages is the number of boxes expected, one for each configured tool that matches. In the
    // third row /usr/bin/tool and /usr/bin/Tool both match the picked file and /usr/bin/other does
    // not, so the comparison must go on after its first hit and give 2. A configured tool with an
    // empty path matches nothing here.
    const struct {
        std::vector<std::string> Paths;
        std::string Picked;
        std::size_t Messages;
    } cases[] = {
        {{" /USR/bin/Tool.EXE "}, "/usr/bin/tool.exe", 1},
        {{"/usr/bin/tool"}, " /usr/bin/TOOL\t", 1},
        {{"/usr/bin/tool", "/usr/bin/other", "/usr/bin/Tool"}, "/usr/bin/tool", 2},
        {{"/opt/工具/记事本"}, "/opt/工具/记事本", 1},
        {{"/opt/癮"}, "/opt/癆", 0},
        {{"/usr/bin/tool.exe"}, "/usr/bin/tool", 0},
        {{""}, "/usr/bin/tool", 0},
        {{}, "/usr/bin/tool", 0},
    };
    for (const auto& c : cases) {
        Recorder.Boxes.clear();
        Configured.clear();
        for (const std::string& path : c.Paths) {
            Configured.push_back({"A", path, ""});
        }
        // A form for each row, because an accepted one is closed and keeps its entries. Configured
        // is filled before AddMode hands it over.
        TFrmModifyOutTools form;
        AddMode(form);
        Show(form);
        Picked = c.Picked;
        Click(form.Button1);
        Click(form.BtnOk);
        ASSERT_EQ(Recorder.Boxes.size(), c.Messages) << c.Picked;
        for (const RecordedBox& box : Recorder.Boxes) {
            EXPECT_EQ(box.Owner, &form);
            EXPECT_EQ(box.Text, "添加的外壳工具已经存在");
            EXPECT_EQ(box.Caption, "消息");
            EXPECT_EQ(box.Type, MB_OK | MB_ICONINFORMATION);
        }
        // One message is enough to keep the dialog open with result 0; without a message it closes
        // with IDOK.
        EXPECT_EQ(form.isVisible(), c.Messages > 0) << c.Picked;
        EXPECT_EQ(form.result(), c.Messages > 0 ? 0 : IDOK) << c.Picked;
    }
}

TEST_F(FrmModifyOutToolsTest, NewToolClosesWithOkAndGivesTheTool) {
    Configured = {{"A", "/usr/bin/a", ""}};
    AddMode(Form);
    // Takes the place of the modal loop, which would otherwise wait for a person. The hook shows
    // the dialog itself, works it to the end and returns its result, which ShowModal is expected
    // to pass on.
    Forms::SetShowModalHook([this](QDialog& dialog) {
        Show(dialog);
        Pick("/usr/bin/gvim");
        Click(Form.HotKey1);
        Press(Qt::Key_G, Ctrl | Alt);
        // The click also moves the focus out of the hotkey field, and that is when the pressed key
        // is taken over into the tool.
        Click(Form.BtnOk);
        return dialog.result();
    });
    EXPECT_EQ(Forms::ShowModal(Form), IDOK);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Form.Tool(), (TExternalTool{"gvim", "/usr/bin/gvim", "Ctrl+Alt+G"}));
    EXPECT_TRUE(Recorder.Boxes.empty());
}

// The file's path stays as the tool has it, blanks and all.
TEST_F(FrmModifyOutToolsTest, ModifyGivesTheNewNameAndHotkeyWithTheSamePath) {
    ModifyMode(" /t/old ", "Old", "Ctrl+T");
    Show(Form);
    // The file of an existing tool is fixed: with the chooser disabled, only its other fields can
    // change.
    EXPECT_FALSE(Form.Button1->isEnabled());
    Click(Form.Edit1);
    TypeOver("New");
    Click(Form.HotKey1);
    Press(Qt::Key_F5, Shift);
    Click(Form.BtnOk);
    EXPECT_EQ(Form.result(), IDOK);
    EXPECT_EQ(Form.Tool(), (TExternalTool{"New", " /t/old ", "Shift+F5"}));
    EXPECT_TRUE(Recorder.Boxes.empty());
}

TEST_F(FrmModifyOutToolsTest, ChangingOnlyTheNameKeepsTheHotkeyShown) {
    ModifyMode("/t/old", "Old", "Ctrl+T");
    Show(Form);
    Click(Form.Edit1);
    TypeOver("New");
    Click(Form.BtnOk);
    EXPECT_EQ(Form.result(), IDOK);
    // The hotkey field does not get the focus here, so no leaving of it hands a key over. The text
    // set by BeginModify has to survive to OK without that.
    EXPECT_EQ(Form.Tool(), (TExternalTool{"New", "/t/old", "Ctrl+T"}));
}

TEST_F(FrmModifyOutToolsTest, ClearedHotkeyGivesEmptyText) {
    ModifyMode("/a", "A", "Ctrl+T");
    Show(Form);
    Click(Form.HotKey1);
    // Backspace by itself empties the hotkey field and is not taken as a key. The tool then gets
    // an empty shortcut text, not the old Ctrl+T.
    Press(Qt::Key_Backspace);
    Click(Form.BtnOk);
    EXPECT_EQ(Form.result(), IDOK);
    EXPECT_EQ(Form.Tool(), (TExternalTool{"A", "/a", ""}));
}

TEST_F(FrmModifyOutToolsTest, HotkeyFieldTakesCombinationsAndTabLeavesIt) {
    Show(Form);
    Click(Form.HotKey1);
    // The field shows a combination as soon as it is pressed, while FShortCutText follows when the
    // focus goes. Both ways out are tried, since Tab and Shift+Tab must move on and not be
    // recorded as hotkeys.
    Press(Qt::Key_T, Ctrl | Alt);
    EXPECT_EQ(Text(Form.HotKey1), "Ctrl+Alt+T");
    EXPECT_EQ(Form.FShortCutText, "") << "taken over only when the field is left";
    // The parameters' field follows the designed controls.
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form.EditParameters);
    EXPECT_EQ(Form.FShortCutText, "Ctrl+Alt+T");

    Click(Form.HotKey1);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_F5, Shift);
    // Backwards from HotKey1 the designed tab order leads to BtnCancel.
    Press(Qt::Key_Tab, Shift);
    EXPECT_EQ(QApplication::focusWidget(), Form.BtnCancel);
    EXPECT_EQ(Form.FShortCutText, "Shift+F5");
}

// The Cancel button, the close box and Esc, in add and in modify mode.
TEST_F(FrmModifyOutToolsTest, CancelGivesNoTool) {
    const TExternalTool configured{"A", "/a", "Ctrl+T"};
    Configured = {configured};
    const std::function<void(TFrmModifyOutTools&)> cancels[] = {
        [](TFrmModifyOutTools& form) { Click(form.BtnCancel); },
        [](TFrmModifyOutTools& form) { form.close(); },
        [](TFrmModifyOutTools& form) {
            // Esc goes to the focused widget, so the name field is clicked first to take the focus
            // away from the hotkey field.
            Click(form.Edit1);
            Press(Qt::Key_Escape);
        },
    };
    for (const bool addMode : {true, false}) {
        for (const auto& cancel : cancels) {
            TFrmModifyOutTools form;
            if (addMode) {
                AddMode(form);
            } else {
                form.BeginModify(configured);
            }
            Show(form);
            // The same file as the configured tool, with no parameters on either side: OK would
            // report a duplicate in add mode. That no box is recorded in the end shows that
            // cancelling skips the checks. In modify mode the click below does nothing, as the
            // button is disabled.
            Picked = "/a";
            Click(form.Button1);
            Click(form.Edit1);
            TypeOver("B");
            Click(form.HotKey1);
            Press(Qt::Key_U, Ctrl);
            cancel(form);
            EXPECT_FALSE(form.isVisible());
            EXPECT_EQ(form.result(), IDCANCEL);
            // The changed fields must not show in the result: a cancelled addition gives an empty
            // tool, a cancelled change the tool as it was handed in.
            EXPECT_EQ(form.Tool(), addMode ? TExternalTool() : configured);
        }
    }
    EXPECT_TRUE(Recorder.Boxes.empty());
}

TEST_F(FrmModifyOutToolsTest, WarningLineNamesWhoHasTheKeyAndOkStillAccepts) {
    std::vector<TShortCut> asked;
    // The dialog asks this callback who uses a key and puts the answer into its warning; an empty
    // answer means the key is free. A shortcut is the key's code combined with modifier flags, so
    // Ctrl+T is scCtrl | 'T'. Each question is noted for the check at the end.
    Form.FindKeyOwner = [&asked](TShortCut key) -> std::string {
        asked.push_back(key);
        switch (key) {
            case scCtrl | 'T':
                return "外壳工具“记事本”";
            case scAlt | 'F':
                return "菜单“File|Exit”";
            default:
                return "";
        }
    };
    AddMode(Form);
    Show(Form);
    EXPECT_EQ(Text(Form.LabelKeyOwner), "");
    Pick("/usr/bin/gvim");
    Click(Form.HotKey1);
    Press(Qt::Key_T, Ctrl);
    EXPECT_EQ(Text(Form.LabelKeyOwner), "快捷键已被外壳工具“记事本”使用");
    Press(Qt::Key_U, Ctrl);
    EXPECT_EQ(Text(Form.LabelKeyOwner), "");
    Press(Qt::Key_F, Alt);
    EXPECT_EQ(Text(Form.LabelKeyOwner), "快捷键已被菜单“File|Exit”使用");
    // Clearing the field must also clear the warning, and without a question, because there is no
    // key left to ask about.
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Text(Form.LabelKeyOwner), "");
    // Puts the taken key back, so that OK is clicked while the warning is showing. It informs and
    // does not refuse.
    Press(Qt::Key_F, Alt);
    Click(Form.BtnOk);
    EXPECT_EQ(Form.result(), IDOK);
    EXPECT_EQ(Form.FShortCutText, "Alt+F");
    EXPECT_EQ(std::count(asked.begin(), asked.end(), TShortCut(0)), 0) << "no key, no question";
}

// Accepted, but a key that types in the editor says that it no longer will.
TEST_F(FrmModifyOutToolsTest, WarningLineSaysABareKeyNoLongerTypes) {
    // Matches only the bare B, whose value carries no modifier flags. It is the one key in the
    // table that gets both warnings.
    Form.FindKeyOwner = [](TShortCut key) { return key == 'B' ? "外壳工具“记事本”" : ""; };
    // A letter, digit or space warns when pressed alone or with Shift, as those type a character.
    // With Ctrl or Alt, or for F5, there is no warning. When the key has an owner as well, both
    // parts stand in one line, the owner first, joined by “；”.
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Warning;
    } cases[] = {
        {Qt::Key_A, None, "“A”将不再能在编辑器中输入"},
        {Qt::Key_A, Shift, "“Shift+A”将不再能在编辑器中输入"},
        {Qt::Key_7, None, "“7”将不再能在编辑器中输入"},
        {Qt::Key_Space, None, "“Space”将不再能在编辑器中输入"},
        {Qt::Key_B, None, "快捷键已被外壳工具“记事本”使用；“B”将不再能在编辑器中输入"},
        {Qt::Key_A, Ctrl, ""},
        {Qt::Key_A, Alt, ""},
        {Qt::Key_F5, None, ""},
    };
    Show(Form);
    Click(Form.HotKey1);
    for (const auto& c : cases) {
        Press(c.Key, c.Modifiers);
        EXPECT_EQ(ToAnsi(Form.LabelKeyOwner->toolTip()), c.Warning) << c.Warning;
    }
    // Z replaces the F5 left by the last row, so OK is tried with a key that does raise the
    // warning. The bare letter is accepted as the shortcut.
    Press(Qt::Key_Z);
    Pick("/usr/bin/gvim");
    Click(Form.BtnOk);
    EXPECT_EQ(Form.result(), IDOK);
    EXPECT_EQ(Form.Tool().ShortCut, "Z");
}

// Paths are GBK in the tools file: a file whose name GBK cannot hold is
// refused at once, and the dialog stays as it was.
TEST_F(FrmModifyOutToolsTest, AFileWhosePathGbkLacksIsRefused) {
    AddMode(Form);
    Show(Form);
    // Replaces the fixture's hook, so Opened stays empty here; the fixture's destructor puts the
    // earlier hook back. The name goes in through SetFileSystemName as raw bytes, since the case
    // needs characters that the GBK strings used elsewhere cannot carry.
    Dialogs::SetOpenDialogHook([](TOpenDialog& dialog) {
        dialog.SetFileSystemName("/opt/\xED\x95\x9C\xEA\xB8\x80tool");
        return true;
    });
    Click(Form.Button1);
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].Owner, &Form);
    // Position 0 means that the message begins with these words. The path follows further on, with
    // a question mark for each of the two characters GBK lacks.
    EXPECT_EQ(Recorder.Boxes[0].Text.find("文件路径中有GBK无法表示的字符"), 0u);
    EXPECT_NE(Recorder.Boxes[0].Text.find("/opt/??tool"), std::string::npos);
    EXPECT_EQ(Text(Form.Label3), "");
    EXPECT_EQ(Text(Form.Edit1), "");
    EXPECT_TRUE(Form.isVisible());
}

TEST_F(FrmModifyOutToolsTest, WarningLineShowsForAKeyFilledInBeforeShowing) {
    // The key is filled in before FindKeyOwner is set, so BeginModify cannot have asked for the
    // owner. The warning must be worked out again by the time the form is shown.
    ModifyMode("/a", "A", "Ctrl+T");
    Form.FindKeyOwner = [](TShortCut key) { return key == (scCtrl | 'T') ? "外壳工具“B”" : ""; };
    Show(Form);
    EXPECT_EQ(Text(Form.LabelKeyOwner), "快捷键已被外壳工具“B”使用");
}

TEST_F(FrmModifyOutToolsTest, AddWithoutTheConfiguredToolsShowsAnErrorAndStaysOpen) {
    // Sets the mode directly, so FConfigured stays null as BeginAdd would not leave it. The path
    // is filled in too, or OK would stop earlier at the message about the missing file.
    Form.FAddMode = true;
    Form.Label3->setText(QStringLiteral("/a"));
    Show(Form);
    Click(Form.BtnOk);
    EXPECT_EQ(Recorder.Errors.size(), 1u);
    EXPECT_TRUE(Form.isVisible());
}

TEST_F(FrmModifyOutToolsTest, ParametersFolderInputAndOutputSitBelowTheDesignAndShowWhole) {
    const int below = Form.LabelKeyOwner->geometry().bottom();
    // Starts as a null rectangle, which intersects nothing, so the first control passes. Each
    // control is compared only with the one before it in the list.
    QRect previous;
    for (QWidget* control :
         {static_cast<QWidget*>(Form.LabelParameters), static_cast<QWidget*>(Form.EditParameters),
          static_cast<QWidget*>(Form.BtnParametersMacro), static_cast<QWidget*>(Form.LabelWorkDir),
          static_cast<QWidget*>(Form.EditWorkDir), static_cast<QWidget*>(Form.BtnWorkDirMacro),
          static_cast<QWidget*>(Form.LabelInput), static_cast<QWidget*>(Form.ComboInput),
          static_cast<QWidget*>(Form.LabelOutput), static_cast<QWidget*>(Form.ComboOutput)}) {
        const std::string name = control->objectName().toStdString();
        EXPECT_GT(control->y(), below) << name;
        EXPECT_TRUE(Form.rect().contains(control->geometry())) << name;
        // A control at least as wide as its size hint shows its text uncut.
        EXPECT_GE(control->width(), control->sizeHint().width()) << name;
        EXPECT_FALSE(previous.intersects(control->geometry())) << name;
        previous = control->geometry();
    }
    EXPECT_EQ(Text(Form.LabelParameters), "参数");
    EXPECT_EQ(Text(Form.LabelWorkDir), "起始目录");
    EXPECT_EQ(Text(Form.LabelInput), "输入");
    EXPECT_EQ(Text(Form.LabelOutput), "输出");
    EXPECT_EQ(Text(Form.BtnParametersMacro), "宏");
    EXPECT_EQ(Form.EditParameters->y(), Form.BtnParametersMacro->y());
    EXPECT_LT(Form.EditParameters->geometry().right(), Form.BtnParametersMacro->x());
}

// The macro menu opens modal: what the person does in it is queued first.
void ChooseMacro(QToolButton* button, int downPresses) {
    // The click below returns only when the menu has closed, so the timer is set first and fires
    // inside the menu's own event loop. There the menu is the active popup and can be sent keys.
    QTimer::singleShot(0, [downPresses] {
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        // A freshly opened menu has no entry selected and the first Down selects the first one, so
        // downPresses counts entries from one.
        for (int i = 0; i < downPresses; ++i) {
            QTest::keyClick(menu, Qt::Key_Down);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    Click(button);
}

TEST_F(FrmModifyOutToolsTest, AMacroGoesInAtTheCursorAndAFileMacroTakesWhatFollows) {
    Show(Form);
    Click(Form.EditParameters);
    QTest::keyClicks(Form.EditParameters, QStringLiteral("-f -n"));
    // Two steps left of the end of "-f -n" put the cursor before "-n", which is where the macro
    // must go in.
    Press(Qt::Key_Left);
    Press(Qt::Key_Left);
    // The first entry, $EDNAME.
    ChooseMacro(Form.BtnParametersMacro, 1);
    EXPECT_EQ(Text(Form.EditParameters), "-f $EDNAME-n");
    // The field the macro went into has the focus once the window has.
    EXPECT_EQ(Form.focusWidget(), Form.EditParameters);

    Click(Form.EditWorkDir);
    // The second entry, $PATH().
    ChooseMacro(Form.BtnWorkDirMacro, 2);
    // Typed straight into the field, since the application's focus may not be back after the menu.
    // The cursor must have been left between the parentheses of $PATH() for the text to end up as
    // $PATH($EDNAME).
    QTest::keyClicks(Form.EditWorkDir, QStringLiteral("$EDNAME"));
    EXPECT_EQ(Text(Form.EditWorkDir), "$PATH($EDNAME)");
    EXPECT_EQ(Text(Form.EditParameters), "-f $EDNAME-n");
}

TEST_F(FrmModifyOutToolsTest, ParametersAndFolderComeAndGoWithTheTool) {
    // The fourth and fifth values are the parameters and the starting folder.
    Form.BeginModify({"T", "/t", "", "--line $ROW", "/old"});
    Show(Form);
    EXPECT_EQ(Text(Form.EditParameters), "--line $ROW");
    EXPECT_EQ(Text(Form.EditWorkDir), "/old");
    Click(Form.EditParameters);
    TypeOver(" \"$EDNAME\" ");
    Click(Form.EditWorkDir);
    TypeOver(" /new dir ");
    Click(Form.BtnOk);
    EXPECT_EQ(Form.result(), IDOK);
    // The folder loses its surrounding blanks, as the path does; the
    // parameters stay as typed.
    EXPECT_EQ(Form.Tool(), (TExternalTool{"T", "/t", "", " \"$EDNAME\" ", "/new dir"}));
}

// A choice the person leaves keeps the word the file holds; one changed
// is written as its word, and the default as none.
TEST_F(FrmModifyOutToolsTest, InputAndOutputAreChosenWithKeysAndWrittenOnlyWhenChanged) {
    // The top entry is the default and is written as an empty word. One step down gives
    // "selection" for the input and "replace" for the output; two steps give "ignore" for the
    // output. With -1 the box is not touched, so "SELECTION" keeps its capitals and even "bogus",
    // which is no entry, comes back unchanged.
    const struct {
        const char* Input;
        const char* Output;
        int InputDowns;   // from the choice shown, Up first to the top
        int OutputDowns;  // -1: left alone
        const char* WantInput;
        const char* WantOutput;
    } cases[] = {
        {"", "", -1, -1, "", ""},
        {"SELECTION", "Replace", -1, -1, "SELECTION", "Replace"},
        {"", "", 1, 1, "selection", "replace"},
        {"", "", -1, 2, "", "ignore"},
        {"selection", "ignore", 0, 0, "", ""},
        {"", "bogus", -1, -1, "", "bogus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Input) + "/" + c.Output);
        TFrmModifyOutTools form;
        // The tool takes its output word before its input word, the other way round from the
        // table.
        form.BeginModify({"T", "/t", "", "", "", c.Output, c.Input});
        Show(form);
        const auto choose = [](QComboBox* box, int downs) {
            if (downs < 0) {
                return;
            }
            box->setFocus();
            // Home goes to the top entry whatever was shown, so the number of steps down names an
            // entry by its place. Zero steps therefore choose the default.
            QTest::keyClick(box, Qt::Key_Home);
            for (int i = 0; i < downs; ++i) {
                QTest::keyClick(box, Qt::Key_Down);
            }
        };
        choose(form.ComboInput, c.InputDowns);
        choose(form.ComboOutput, c.OutputDowns);
        Click(form.BtnOk);
        EXPECT_EQ(form.result(), IDOK);
        EXPECT_EQ(form.Tool().Input, c.WantInput);
        EXPECT_EQ(form.Tool().Output, c.WantOutput);
    }
}

// What a person sees of a control: a label only as far as its text reaches,
// as a designed label may be wider than its text; an empty one keeps its
// whole band.
QRect Seen(const QWidget* control) {
    const auto* label = qobject_cast<const QLabel*>(control);
    if (label == nullptr || label->text().isEmpty()) {
        return control->geometry();
    }
    // The smaller of the two widths: a label wider than its text is cut down to it, and one
    // narrower than its text does not count beyond its own edge.
    return {label->pos(),
            QSize(std::min(label->width(), label->sizeHint().width()), label->height())};
}

TEST_F(FrmModifyOutToolsTest, NothingOverlapsAndTheButtonsCloseTheDialog) {
    // Only direct children share the form's coordinates. The path label lies inside Panel1 and
    // would be measured from another origin.
    const QList<QWidget*> controls = Form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const QRect band = Form.LabelKeyOwner->geometry();
    const auto name = [](const QWidget* control) { return control->objectName().toStdString(); };
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QRect seen = Seen(controls[i]);
        EXPECT_TRUE(Form.rect().contains(seen)) << name(controls[i]);
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            EXPECT_FALSE(seen.intersects(Seen(controls[j])))
                << name(controls[i]) << " and " << name(controls[j]);
        }
        // The key owner's line has its rows to itself.
        if (controls[i] != Form.LabelKeyOwner) {
            // Stricter than not overlapping: no other control may stand in these rows even beside
            // the line, so a long warning has the full width.
            EXPECT_TRUE(seen.bottom() < band.top() || seen.top() > band.bottom())
                << name(controls[i]);
        }
        if (controls[i] != Form.BtnOk && controls[i] != Form.BtnCancel) {
            EXPECT_LT(seen.bottom(), Form.BtnOk->y()) << name(controls[i]);
        }
    }
    EXPECT_GT(band.top(), Form.HotKey1->geometry().bottom());
    EXPECT_LT(band.bottom(), Form.EditParameters->y());
    EXPECT_EQ(band.left(), 8);
    // QRect::right() is the last column inside the rectangle, so Form.width() - 9 leaves 8 pixels
    // free, as on the left.
    EXPECT_EQ(band.right(), Form.width() - 9);
    // The designed horizontal places and sizes, 10 pixels above the bottom.
    const int buttonsTop = Form.height() - 10 - 25;
    ExpectDesigned(Form.BtnOk, {20, buttonsTop, 75, 25}, "确定");
    ExpectDesigned(Form.BtnCancel, {140, buttonsTop, 75, 25}, "取消");
}

// A usual parameters' line or folder of 40 characters shows whole.
TEST_F(FrmModifyOutToolsTest, FieldsShowFortyCharactersWhole) {
    const struct {
        QLineEdit* Field;
        const char* Text;
    } cases[] = {
        {Form.EditParameters, "-B -vewnhi -Fu\"$PATH($EDNAME)\" \"$EDNAME\""},
        {Form.EditWorkDir, "/home/User/Projects/LsIDETools/Src/Tools"},
    };
    Show(Form);
    for (const auto& c : cases) {
        // Guards the samples: 40 is also the cursor position expected below, and with ASCII text
        // bytes and characters count the same.
        ASSERT_EQ(std::string(c.Text).size(), 40u);
        Click(c.Field);
        TypeOver(c.Text);
        // Typing leaves the field scrolled to the end of its text. Home scrolls it back, so that
        // the right edge is measured with the first character in view.
        Press(Qt::Key_Home);
        // Asks which cursor position lies nearest to the field's last pixel column. The answer 40,
        // behind the last character, means the whole text fits; a narrower field would give a
        // smaller number.
        EXPECT_EQ(c.Field->cursorPositionAt({c.Field->width() - 1, c.Field->height() / 2}), 40)
            << c.Text;
    }
}

// One entry that OK must refuse. Name becomes the end of the test's name, where GoogleTest takes
// only letters, digits and underscores.
struct RefusalCase {
    const char* Name;
    const char* Parameters;
    const char* WorkDir;
    // How the launcher's message begins.
    const char* Message;
};

class RefusalTest : public FrmModifyOutToolsTest,
                    public testing::WithParamInterface<RefusalCase> {};

// Runs one bad entry through the dialog and then the same tool through the launcher, so that the
// two cannot drift apart in what they refuse or how they say it. Then it mends the field and
// expects OK to go through.
TEST_P(RefusalTest, OkSaysWhatTheLauncherWouldRefuseAndStaysAtTheField) {
    const RefusalCase& c = GetParam();
    const TExternalTool before{"记事本", "/usr/bin/gvim", "", "", ""};
    Form.BeginModify(before);
    Show(Form);
    Click(Form.EditParameters);
    TypeOver(c.Parameters);
    Click(Form.EditWorkDir);
    TypeOver(c.WorkDir);
    Click(Form.BtnOk);
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    const RecordedBox& box = Recorder.Boxes[0];
    // rfind with position 0 looks at the very start only, so this is a test for a prefix.
    EXPECT_EQ(box.Text.rfind(c.Message, 0), 0u) << box.Text;
    EXPECT_EQ(box.Owner, &Form);
    EXPECT_EQ(box.Caption, "消息");
    EXPECT_EQ(box.Type, MB_OK | MB_ICONWARNING);
    // Word for word what the launcher says when the tool is started.
    const TExternalTool entered{"记事本", "/usr/bin/gvim", "", c.Parameters, c.WorkDir};
    try {
        // Expected to throw. TToolLaunch::Problem puts the dialog's text into the form the
        // launcher uses for this tool, and the exception must carry exactly that.
        TToolLaunch::Prepare(entered, {});
        ADD_FAILURE() << "the launcher takes it";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), TToolLaunch::Problem(entered, box.Text));
    }
    EXPECT_TRUE(Form.isVisible());
    EXPECT_EQ(Form.result(), 0);
    // A refused OK must not leak the entries: Tool() still gives the tool handed to BeginModify.
    EXPECT_EQ(Form.Tool(), before);
    // The message says where the problem is.
    QLineEdit* field = box.Text.rfind("参数", 0) == 0 ? Form.EditParameters : Form.EditWorkDir;
    EXPECT_EQ(QApplication::focusWidget(), field);

    // Mended where the focus is, the tool is taken.
    TypeOver(field == Form.EditParameters ? "\"$EDNAME\"" : "$PATH($EDNAME)");
    Click(Form.BtnOk);
    EXPECT_EQ(Form.result(), IDOK);
    // Still the one box from the first attempt: the second OK raised none.
    EXPECT_EQ(Recorder.Boxes.size(), 1u);
}

// Each row spoils one field and leaves the other empty or valid, so the message can have only one
// source. $ROW is accepted in the first row and $FOO is reported, while $ROWS in a folder row is
// refused as a whole name and not read as $ROW followed by an S.
INSTANTIATE_TEST_SUITE_P(
    Refused, RefusalTest,
    testing::Values(
        RefusalCase{"UnknownMacro", "$ROW $FOO", "", "参数中未知的宏“$FOO”"},
        RefusalCase{"OpenQuote", "-o \"$EDNAME", "", "参数中有一个引号没有配对"},
        RefusalCase{"FileMacroWithoutParenthesis", "$NAME", "", "参数中宏“$NAME”后面缺少“(”"},
        RefusalCase{"FileMacroLeftOpen", "$PATH($EDNAME", "", "参数中宏“$PATH(”缺少与之配对的“)”"},
        RefusalCase{"UnknownMacroInTheFolder", "", "$PATH($EDNAME)$ROWS",
                    "起始目录中未知的宏“$ROWS”"},
        RefusalCase{"FileMacroWithoutParenthesisInTheFolder", "-B", "$PATH",
                    "起始目录中宏“$PATH”后面缺少“(”"},
        RefusalCase{"DollarAloneInTheFolder", "", "/tmp/$", "起始目录中“$”后面没有宏名"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.Name; });

// A configured tool, the one being added, and whether OK must refuse it as a duplicate.
struct SameToolCase {
    const char* Name;
    // The tool configured already.
    const char* Path;
    const char* Parameters;
    // The tool being added.
    const char* NewPath;
    const char* NewParameters;
    bool Refused;
};

class SameToolTest : public FrmModifyOutToolsTest,
                     public testing::WithParamInterface<SameToolCase> {};

// Two tools count as the same when both program and parameters agree, so one compiler can be
// listed several times with different switches.
TEST_P(SameToolTest, AToolIsItsProgramWithItsParameters) {
    const SameToolCase& c = GetParam();
    Configured = {{"fpc", c.Path, "", c.Parameters}};
    AddMode(Form);
    Show(Form);
    Pick(c.NewPath);
    Click(Form.EditParameters);
    TypeOver(c.NewParameters);
    Click(Form.BtnOk);
    ASSERT_EQ(Recorder.Boxes.size(), c.Refused ? 1u : 0u);
    if (c.Refused) {
        EXPECT_EQ(Recorder.Boxes[0].Text, "添加的外壳工具已经存在");
        EXPECT_TRUE(Form.isVisible());
        EXPECT_EQ(Form.result(), 0);
        // A refused tool leaves the dialog open, so there is no result to compare below.
        return;
    }
    EXPECT_EQ(Form.result(), IDOK);
    EXPECT_EQ(Form.Tool().Path, c.NewPath);
    EXPECT_EQ(Form.Tool().Parameters, c.NewParameters);
}

// The path is compared without regard to case and surrounding blanks, the parameters with their
// case: " /USR/bin/FPC " equals /usr/bin/fpc, but -b and -B make two tools. Having no parameters
// on both sides is a match; having them on one side only is not.
INSTANTIATE_TEST_SUITE_P(
    Compared, SameToolTest,
    testing::Values(
        SameToolCase{"SameParameters", "/usr/bin/fpc", "\"$EDNAME\"", "/usr/bin/fpc", "\"$EDNAME\"",
                     true},
        SameToolCase{"PathInOtherCaseAndBlanks", " /USR/bin/FPC ", "-B", "/usr/bin/fpc", "-B",
                     true},
        SameToolCase{"NeitherHasParameters", "/usr/bin/fpc", "", "/usr/bin/fpc", "", true},
        SameToolCase{"OtherParameters", "/usr/bin/fpc", "\"$EDNAME\"", "/usr/bin/fpc",
                     "-B \"$EDNAME\"", false},
        SameToolCase{"ParametersBesideNone", "/usr/bin/fpc", "", "/usr/bin/fpc", "-B", false},
        SameToolCase{"ParametersInOtherCase", "/usr/bin/fpc", "-b", "/usr/bin/fpc", "-B", false},
        SameToolCase{"OtherProgram", "/usr/bin/fpc", "-B", "/usr/bin/ppcx64", "-B", false}),
    [](const testing::TestParamInfo<SameToolCase>& info) { return info.param.Name; });

// The entries' macro texts, without what they mean.
std::vector<std::string> MenuEntries(const QToolButton* button) {
    std::vector<std::string> entries;
    for (const QAction* action : button->menu()->actions()) {
        const std::string text = ToAnsi(action->text());
        entries.push_back(text.substr(0, text.find('\t')));
    }
    return entries;
}

TEST_F(FrmModifyOutToolsTest, TheFolderMenuOffersOnlyWhatMakesAFolder) {
    // The whole list in its order, which ChooseMacro relies on when it counts entries. A bare
    // $EDNAME is missing from it, being a file and not a folder; for the parameters only the
    // presence of the macros is checked.
    EXPECT_EQ(MenuEntries(Form.BtnWorkDirMacro),
              (std::vector<std::string>{"$PATH($EDNAME)", "$PATH()", "$NAME()", "$NAMEONLY()",
                                        "$EXT()", "$$"}));
    const std::vector<std::string> parameters = MenuEntries(Form.BtnParametersMacro);
    for (const char* macro : {"$EDNAME", "$CURTOKEN", "$ROW", "$COL", "$PATH()", "$SAVE",
                              "$SAVEALL", "$PROMPT", "$$"}) {
        EXPECT_NE(std::find(parameters.begin(), parameters.end(), macro), parameters.end())
            << macro;
    }

    // The current file's folder goes in whole, and the dialog takes it.
    Form.BeginModify({"T", "/t", ""});
    Show(Form);
    Click(Form.EditWorkDir);
    ChooseMacro(Form.BtnWorkDirMacro, 1);
    EXPECT_EQ(Text(Form.EditWorkDir), "$PATH($EDNAME)");
    Click(Form.BtnOk);
    EXPECT_EQ(Form.result(), IDOK);
    EXPECT_EQ(Form.Tool().WorkDir, "$PATH($EDNAME)");
}

// Stands outside the fixture, as it opens no file dialog and clicks nothing. The long path makes
// the label wrap, and the callback claims every key, so the warning line is filled in the picture.
TEST(FrmModifyOutToolsWindow, ScreenshotInModifyModeWithAWarning) {
    TFrmModifyOutTools form;
    form.BeginModify({"记事本", "/usr/share/applications/工具/很长的文件夹名称 with spaces/记事本",
                      "Ctrl+Alt+T", "\"$EDNAME\" --line $ROW", "$PATH($EDNAME)"});
    form.FindKeyOwner = [](TShortCut) { return std::string("外壳工具“计算器”"); };
    form.show();
    // Lets the pending layout and paint events run before the form is grabbed.
    QApplication::processEvents();
    // A name for each IDE version, so that the two builds do not overwrite each other's picture.
    // The path is relative, so the file lands in the working directory of the test run.
    const char* file = BuildProfile::kIdeVersion == IdeVersion::D2007
                           ? "LsFrmModifyOutTools_2007.png"
                           : "LsFrmModifyOutTools_7.png";
    EXPECT_TRUE(form.grab().save(QLatin1String(file), "PNG"));
}

}  // namespace
