// The wizard dialog, driven as a person drives it: mouse clicks and key
// presses on the shown dialog. Message boxes are recorded, never shown.

#include "addin/wizard/FormWizard.h"
#include "addin/wizard/RadioGroup.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/AnsiQString.h"
#include "support/DesignedControl.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QtTest/QTest>
#include <string>
#include <vector>

namespace {

void Click(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton);
}

// The key goes to the widget that has the focus, not to a given one, so a test clicks a control
// first to choose the receiver.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Activating the window is what gives the dialog a focus widget, which Press relies on.
void Show(TFrmWizard& form) {
    form.show();
    QApplication::setActiveWindow(&form);
}

// A radio button takes clicks on its circle and its caption only.
void ChooseItem(TFrmWizard& form, int index) {
    QRadioButton* item = form.RadioGroup1->Item(index);
    // By default mouseClick aims at the widget's centre, which can lie beyond a short caption. Six
    // pixels from the left at half the height falls on the circle.
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(6, item->height() / 2));
}

// The state of the dialog as its controls hold it.
std::string State(const TFrmWizard& form) {
    // Gives one line to compare, such as "page 0, hidden disabled 上一步, 完成" for the empty project.
    // The word "hidden" appears only when the button is not visible, so the dialog has to be shown
    // before its state is read.
    const QPushButton* back = form.Button1;
    return "page " + std::to_string(form.Notebook1->currentIndex()) + ", " +
           (back->isVisible() ? "" : "hidden ") + (back->isEnabled() ? "enabled" : "disabled") +
           " " + ControlText(back) + ", " + ControlText(form.Button2);
}

// Each test gets its own dialog, already shown on its first page. The recorder is declared before
// the form, so it is in place when the dialog is built and is destroyed after it.
class FrmWizardTest : public testing::Test {
protected:
    FrmWizardTest() { Show(Form); }

    // Replaces the text of an edit, as typing over a selection does.
    void TypeInto(QLineEdit* edit, const char* ascii) {
        // The click gives the edit the focus that Press needs for Ctrl+A. The selected text
        // disappears with the first character that is typed, so an empty `ascii` would leave the
        // old text in place.
        Click(edit);
        Press(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QLatin1String(ascii));
    }
    MessageBoxRecorder Recorder;
    TFrmWizard Form;
};

TEST_F(FrmWizardTest, ControlsSitAtTheirDesignedPlacesWithTheirTexts) {
    // Labels size themselves to their text: only a designed width is checked.
    const struct {
        const char* Name;
        // Null stands for the dialog itself, whose object name is empty.
        const char* Parent;
        QRect Geometry;
        // Null for the notebook, and for Label2 and RadioGroup1, whose texts are compared after
        // the loop.
        const char* Text;
    } controls[] = {
        {"Notebook1", nullptr, {14, 8, 274, 193}, nullptr},
        {"Label2", "Default", {32, 8, 219, 70}, nullptr},
        {"RadioGroup1", "Default", {32, 85, 209, 94}, nullptr},
        {"Label8", "Set", {30, 8, 0, 0}, "窗口信息的简单设置："},
        {"Label1", "Set", {23, 46, 0, 0}, "窗口类名："},
        {"Edit1", "Set", {89, 42, 152, 0}, ""},
        {"Label3", "Set", {30, 72, 0, 0}, "标题："},
        {"Edit2", "Set", {89, 69, 152, 0}, ""},
        {"Label4", "Set", {30, 102, 0, 0}, "左边距："},
        {"EdtLeft", "Set", {89, 98, 42, 0}, "100"},
        {"Label5", "Set", {140, 102, 0, 0}, "上边距："},
        {"EdtTop", "Set", {199, 98, 42, 0}, "100"},
        {"Label6", "Set", {30, 132, 0, 0}, "宽度："},
        {"EdtWidth", "Set", {89, 128, 42, 0}, "600"},
        {"Label7", "Set", {140, 132, 0, 0}, "高度："},
        {"EdtHeight", "Set", {199, 128, 42, 0}, "400"},
        {"Button1", nullptr, {27, 210, 75, 25}, "上一步"},
        {"Button2", nullptr, {115, 210, 75, 25}, "下一步"},
        {"Button3", nullptr, {206, 210, 75, 25}, "取消"},
    };
    for (const auto& c : controls) {
        const auto* control = Form.findChild<QWidget*>(QLatin1String(c.Name));
        // Stops the test at a missing control, since the lines below use the pointer.
        ASSERT_NE(control, nullptr) << c.Name;
        const QString parent = c.Parent ? QLatin1String(c.Parent) : QString();
        EXPECT_EQ(control->parentWidget()->objectName(), parent) << c.Name;
        ExpectDesigned(control, c.Geometry, c.Text);
    }
    EXPECT_EQ(Form.Notebook1->count(), 2);
    EXPECT_EQ(Form.Notebook1->widget(0)->objectName(), QStringLiteral("Default"));
    EXPECT_EQ(Form.Notebook1->widget(1)->objectName(), QStringLiteral("Set"));
    EXPECT_EQ(ControlText(Form.Label2),
              "通过选择工程信息来创建对应的工程文件\n"
              "信息，一个空的工程的话，就不包含框架\n"
              "所对应的代码Hello World框架，则包含\n"
              "有一个框架，同时会显示一个 \n"
              "Hello World的效果");
    EXPECT_EQ(ToAnsi(Form.RadioGroup1->title()), "选择模板类型");
    EXPECT_EQ(ControlText(Form.RadioGroup1->Item(0)), "空工程");
    EXPECT_EQ(ControlText(Form.RadioGroup1->Item(1)), "Hello World 框架");

    EXPECT_EQ(ToAnsi(Form.windowTitle()), "Windows SDK框架生成向导");
    EXPECT_EQ(Form.size(), QSize(303, 247));
    // Equal bounds mean that the dialog cannot be resized.
    EXPECT_EQ(Form.minimumSize(), Form.maximumSize());
    EXPECT_EQ(Form.font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(Form.font().pixelSize(), 11);
    // Where it was placed before it showed: the desktop's centre.
    const TFrmWizard unshown;
    const QPoint desktopCentre = QGuiApplication::primaryScreen()->geometry().center();
    // The tolerance of one pixel, x and y taken together, allows for halving the odd sizes 303 and
    // 247.
    EXPECT_LE((unshown.geometry().center() - desktopCentre).manhattanLength(), 1);
    // QDialog makes its push buttons auto-default unless told otherwise, and Enter in an edit
    // would then press one of them.
    for (const QPushButton* button : {Form.Button1, Form.Button2, Form.Button3}) {
        EXPECT_FALSE(button->isDefault()) << ControlText(button);
        EXPECT_FALSE(button->autoDefault()) << ControlText(button);
    }
}

TEST_F(FrmWizardTest, TabGoesThroughTheSettingsInTheDesignedOrderThenTheButtons) {
    // The preset choice is the Hello World project, so this click leads to the settings page.
    Click(Form.Button2);
    Click(Form.Edit1);
    std::vector<std::string> order;
    for (int i = 0; i < 9; ++i) {
        // The name is noted before Tab is pressed, so the first entry is the clicked Edit1 and
        // eight moves give the other eight. Where the ninth Tab leads is not checked.
        order.push_back(QApplication::focusWidget()->objectName().toStdString());
        Press(Qt::Key_Tab);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Edit1", "Edit2", "EdtLeft", "EdtTop", "EdtWidth",
                                               "EdtHeight", "Button1", "Button2", "Button3"}));
}

// Each case plays its steps on a new dialog and compares only the end state, so cases that reach
// one state by different ways must agree on it.
TEST(FrmWizardStateTest, StatesFollowTheChoiceAndTheButtons) {
    const std::string chooseHelloWorld = "page 0, disabled 上一步, 下一步";
    const std::string chooseEmpty = "page 0, hidden disabled 上一步, 完成";
    const std::string settings = "page 1, enabled 上一步, 完成";
    // The order has to match stepNames, which is indexed by these values.
    enum Step { Empty, HelloWorld, Next, Back };
    const char* const stepNames[] = {"空工程", "Hello World", "下一步", "上一步"};
    const struct {
        std::vector<Step> Steps;
        std::string Expected;
        // The expected choice, with 1 for Hello World. It is the preset, as the case without steps
        // shows, and it survives going to the settings and back.
        int ItemIndex;
    } cases[] = {
        {{}, chooseHelloWorld, 1},
        {{Empty}, chooseEmpty, 0},
        {{Empty, HelloWorld}, chooseHelloWorld, 1},
        {{HelloWorld}, chooseHelloWorld, 1},
        {{Next}, settings, 1},
        {{Next, Back}, chooseHelloWorld, 1},
        {{Next, Back, Next}, settings, 1},
        {{Empty, HelloWorld, Next}, settings, 1},
        {{Next, Back, Empty}, chooseEmpty, 0},
        {{Next, Back, Empty, HelloWorld}, chooseHelloWorld, 1},
        {{Empty, Empty}, chooseEmpty, 0},
    };
    MessageBoxRecorder recorder;
    for (const auto& c : cases) {
        TFrmWizard form;
        Show(form);
        std::string steps;
        for (const Step step : c.Steps) {
            // The names of the steps so far, shown with a failure to tell which case it was.
            steps += std::string(stepNames[step]) + "; ";
            if (step == Empty || step == HelloWorld) {
                ChooseItem(form, step == Empty ? 0 : 1);
            } else {
                Click(step == Next ? form.Button2 : form.Button1);
            }
        }
        EXPECT_EQ(State(form), c.Expected) << steps;
        EXPECT_EQ(form.RadioGroup1->ItemIndex(), c.ItemIndex) << steps;
        // No case clicks Button2 while it reads 完成, so the dialog has to be open at the end of
        // each.
        EXPECT_TRUE(form.isVisible()) << steps;
    }
    EXPECT_TRUE(recorder.Boxes.empty());
}

TEST_F(FrmWizardTest, FinishWithThePresetNumbersClosesWithOk) {
    // Button2 is both 下一步 and 完成: the first click opens the settings page, the second finishes
    // there.
    Click(Form.Button2);
    Click(Form.Button2);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Form.result(), IDOK);
    EXPECT_EQ(Form.RadioGroup1->ItemIndex(), 1);
    EXPECT_TRUE(Recorder.Boxes.empty());
}

TEST_F(FrmWizardTest, FinishOnAnEmptyProjectLooksAtNoNumber) {
    Click(Form.Button2);
    // These two entries would be refused on the settings page. Going back and choosing the empty
    // project turns Button2 into 完成 on the first page, and finishing from there must not check
    // them.
    TypeInto(Form.EdtLeft, "1.5");
    Form.EdtTop->clear();
    Click(Form.Button1);
    ChooseItem(Form, 0);
    Click(Form.Button2);
    EXPECT_EQ(Form.result(), IDOK);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Form.RadioGroup1->ItemIndex(), 0);
    EXPECT_TRUE(Recorder.Boxes.empty());
}

// Each field lands in its own setting: the numbers differ so that no two
// can be swapped unnoticed.
TEST_F(FrmWizardTest, SettingsAreTheFinishedDialogsAnswers) {
    Click(Form.Button2);
    TypeInto(Form.Edit1, "MyClass");
    TypeInto(Form.Edit2, "My title");
    TypeInto(Form.EdtLeft, "12");
    TypeInto(Form.EdtTop, "34");
    TypeInto(Form.EdtWidth, "560");
    TypeInto(Form.EdtHeight, "78");
    Click(Form.Button2);
    // The values below mean something only if the dialog accepted them, so a refused finish stops
    // the test here.
    ASSERT_EQ(Form.result(), IDOK);
    const SdkSource::TProjectSettings settings = Form.Settings();
    EXPECT_FALSE(settings.EmptyProject);
    EXPECT_EQ(settings.Window.ClassName, "MyClass");
    EXPECT_EQ(settings.Window.Title, "My title");
    EXPECT_EQ(settings.Window.Left, 12);
    EXPECT_EQ(settings.Window.Top, 34);
    EXPECT_EQ(settings.Window.Width, 560);
    EXPECT_EQ(settings.Window.Height, 78);
}

TEST_F(FrmWizardTest, AnEmptyProjectsSettingsCarryNoWindow) {
    Click(Form.Button2);
    TypeInto(Form.Edit1, "MyClass");
    // This text does not convert to a number. That Settings() below still returns, with Left at 0,
    // shows that the edits are not read for an empty project.
    TypeInto(Form.EdtLeft, "1.5");
    Click(Form.Button1);
    ChooseItem(Form, 0);
    Click(Form.Button2);
    ASSERT_EQ(Form.result(), IDOK);
    const SdkSource::TProjectSettings settings = Form.Settings();
    EXPECT_TRUE(settings.EmptyProject);
    EXPECT_EQ(settings.Window.ClassName, "");
    EXPECT_EQ(settings.Window.Left, 0);
}

// A refused number says so once and changes nothing: same page, same texts,
// same focus.
TEST_F(FrmWizardTest, FinishRefusesANumberThatDoesNotConvert) {
    // Each row fills either Typed or Pasted. 2147483647 is the largest 32-bit signed number and
    // the next one is refused. A minus sign, a blank, a letter or "$" can only come in by pasting,
    // because the key filter drops them. The rows also fix the conversion's rules: leading blanks,
    // leading zeros and a "$" for hex are taken, a trailing blank is not.
    const struct {
        const char* Edit;
        const char* Typed;   // through the key filter
        const char* Pasted;  // past it
        const char* Text;    // what the edit then holds
        bool Accepted;
    } cases[] = {
        {"EdtLeft", "1.5", nullptr, "1.5", false},
        {"EdtTop", "", nullptr, "", false},
        {"EdtWidth", "..", nullptr, "..", false},
        {"EdtHeight", "2147483648", nullptr, "2147483648", false},
        {"EdtHeight", "2147483647", nullptr, "2147483647", true},
        {"EdtLeft", nullptr, "-20", "-20", true},
        {"EdtTop", nullptr, "-2147483648", "-2147483648", true},
        {"EdtWidth", nullptr, "abc", "abc", false},
        {"EdtHeight", nullptr, " 7", " 7", true},
        {"EdtHeight", nullptr, "7 ", "7 ", false},
        {"EdtWidth", nullptr, " $FF", " $FF", true},
        {"EdtLeft", "007", nullptr, "007", true},
    };
    for (const auto& c : cases) {
        // Recorder and dialog are new for each row, so the boxes counted and the result read
        // belong to that row alone.
        MessageBoxRecorder recorder;
        TFrmWizard form;
        Show(form);
        Click(form.Button2);
        auto* edit = form.findChild<QLineEdit*>(QLatin1String(c.Edit));
        Click(edit);
        Press(Qt::Key_A, Qt::ControlModifier);
        if (c.Typed) {
            // Needed for the row that types nothing: without it the selected preset number would
            // stay in the edit.
            Press(Qt::Key_Backspace);
            QTest::keyClicks(edit, QLatin1String(c.Typed));
        } else {
            QGuiApplication::clipboard()->setText(QLatin1String(c.Pasted));
            Press(Qt::Key_V, Qt::ControlModifier);
        }
        // Makes sure that the edit holds the intended text, as the verdict below would otherwise
        // be about another one.
        ASSERT_EQ(ControlText(edit), c.Text) << c.Edit;
        // Leaving the edit must not raise a message by itself; the count of boxes below includes
        // this click.
        Click(form.Edit2);
        Click(form.Button2);
        const std::string what = std::string(c.Edit) + " " + c.Text;
        // A QDialog's result stays 0 until it is closed with another one, so 0 here means that the
        // dialog was not finished.
        EXPECT_EQ(form.result(), c.Accepted ? IDOK : 0) << what;
        EXPECT_EQ(form.isVisible(), !c.Accepted) << what;
        if (c.Accepted) {
            EXPECT_TRUE(recorder.Boxes.empty()) << what;
            continue;
        }
        ASSERT_EQ(recorder.Boxes.size(), 1u) << what;
        EXPECT_EQ(recorder.Boxes[0].Owner, &form);
        EXPECT_EQ(recorder.Boxes[0].Text, "指定的宽，高，边距等，有数据无效");
        EXPECT_EQ(recorder.Boxes[0].Caption, "消息");
        EXPECT_EQ(recorder.Boxes[0].Type, MB_OK | MB_ICONINFORMATION);
        EXPECT_EQ(State(form), "page 1, enabled 上一步, 完成") << what;
        EXPECT_EQ(ControlText(edit), c.Text) << what;
        EXPECT_EQ(QApplication::focusWidget(), form.Button2) << what;
    }
}

TEST_F(FrmWizardTest, NumericEditsTakeDigitsPointAndBackspaceOnly) {
    Click(Form.Button2);
    for (QLineEdit* edit : {Form.EdtLeft, Form.EdtTop, Form.EdtWidth, Form.EdtHeight}) {
        // Of these characters 1, 2, the point, 3 and 9 pass, which gives "12.39".
        TypeInto(edit, "1a-2 .+3$x9");
        EXPECT_EQ(ControlText(edit), "12.39") << edit->objectName().toStdString();
        // Backspace removes the 9; Left then puts the caret before the 3 and Delete removes it, so
        // "12." is left.
        Press(Qt::Key_Backspace);
        Press(Qt::Key_Left);
        Press(Qt::Key_Delete);
        EXPECT_EQ(ControlText(edit), "12.") << edit->objectName().toStdString();
        // The first is a full-width 4, a digit in Unicode but not one the edits take. The event
        // carries the character as its text, because there is no key code for it.
        for (const QChar wide : QStringLiteral("４中")) {
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(wide), Qt::NoModifier);
        }
        EXPECT_EQ(ControlText(edit), "12.") << edit->objectName().toStdString();
    }
    // The other edits take any text.
    TypeInto(Form.Edit1, "a-1 .");
    EXPECT_EQ(ControlText(Form.Edit1), "a-1 .");
    EXPECT_TRUE(Recorder.Boxes.empty());
}

// An input method types characters as well; Qt's test keys have none, so
// its commit goes straight to the edit.
TEST_F(FrmWizardTest, InputMethodCharactersPassTheSameFilter) {
    Click(Form.Button2);
    TypeInto(Form.EdtLeft, "1");
    QInputMethodEvent commit;
    // The commit goes in after the typed 1. Of its characters 2, the point and 4 pass, while the
    // letter, the Chinese character and the full-width 3 are dropped one by one and do not spoil
    // the rest: "12.4".
    commit.setCommitString(QStringLiteral("2a.中３4"));
    QApplication::sendEvent(Form.EdtLeft, &commit);
    EXPECT_EQ(ControlText(Form.EdtLeft), "12.4");
    QInputMethodEvent title;
    // Edit2 has no such filter and keeps the whole commit.
    title.setCommitString(QStringLiteral("标题1"));
    QApplication::sendEvent(Form.Edit2, &title);
    EXPECT_EQ(ControlText(Form.Edit2), "标题1");
}

// The edits hold GBK text, as the generated source does: what GBK lacks
// shows as "?" as soon as it is typed, pasted or composed.
TEST_F(FrmWizardTest, EditsShowWhatGbkLacksAsAQuestionMark) {
    // GBK has no Hangul syllables, so this character stands for whatever the edits cannot hold.
    const QString hangul(QChar(0xD55C));
    Click(Form.Button2);
    Click(Form.Edit2);
    // Typing comes first and gives "标?"; the commit that follows adds another "?" and the 1.
    for (const QChar c : FromAnsi("标") + hangul) {
        QTest::sendKeyEvent(QTest::Click, Form.Edit2, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QInputMethodEvent commit;
    commit.setCommitString(hangul + QStringLiteral("1"));
    QApplication::sendEvent(Form.Edit2, &commit);
    // Compared as shown: read as ANSI, the characters would be "?" anyway.
    EXPECT_EQ(Form.Edit2->text(), FromAnsi("标??1"));
    Click(Form.Edit1);
    // The third way in, by the clipboard, where only the character that GBK lacks is changed and
    // the C before it stays.
    QGuiApplication::clipboard()->setText(QStringLiteral("C") + hangul);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Form.Edit1->text(), QStringLiteral("C?"));
}

TEST_F(FrmWizardTest, EnterInANumericEditFinishesEnterElsewhereDoesNothing) {
    Click(Form.Button2);
    for (QLineEdit* edit : {Form.Edit1, Form.Edit2}) {
        Click(edit);
        Press(Qt::Key_Return);
        // Qt has separate key codes for Return and for the keypad's Enter, so both are tried.
        Press(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(Form.isVisible()) << edit->objectName().toStdString();
    }
    // Enter in a numeric edit acts as a click on 完成 does: the bad width brings the message and
    // keeps the dialog open, and the corrected one closes it.
    TypeInto(Form.EdtWidth, "1.5");
    Press(Qt::Key_Return);
    EXPECT_TRUE(Form.isVisible());
    // Exactly one box in the whole test so far, so the presses in the two text edits raised none.
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    TypeInto(Form.EdtWidth, "640");
    Press(Qt::Key_Return);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Form.result(), IDOK);
    EXPECT_EQ(ControlText(Form.EdtWidth), "640");
}

// QDialog by itself closes on Escape, so the dialog has to hold the key back wherever the focus
// is.
TEST_F(FrmWizardTest, EscapeClosesNothing) {
    Click(Form.Button2);
    // Button1 comes last because clicking it leaves the settings page, where the two edits are.
    // The test then returns there and tries Escape with the focus on Button2.
    for (QWidget* control :
         std::initializer_list<QWidget*>{Form.Edit1, Form.EdtLeft, Form.Button1}) {
        Click(control);
        Press(Qt::Key_Escape);
        EXPECT_TRUE(Form.isVisible()) << control->objectName().toStdString();
    }
    EXPECT_EQ(State(Form), "page 0, disabled 上一步, 下一步") << "the click on 上一步 went back";
    Click(Form.Button2);
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Form.isVisible());
}

TEST(FrmWizardCancelTest, CancelAndTheCloseBoxEndWithCancelInEveryState) {
    enum Close { CancelButton, CloseBox };
    for (const Close close : {CancelButton, CloseBox}) {
        // State 0 is the dialog as it opens, 1 has the empty project chosen, and 2 is on the
        // settings page.
        for (int state = 0; state < 3; ++state) {
            TFrmWizard form;
            Show(form);
            if (state == 1) {
                ChooseItem(form, 0);
            } else if (state == 2) {
                Click(form.Button2);
            }
            if (close == CancelButton) {
                Click(form.Button3);
            } else {
                // The close box ends in the same call. QDialog alone would finish with Rejected,
                // which is 0, so the dialog has to set IDCANCEL itself.
                form.close();
            }
            EXPECT_FALSE(form.isVisible()) << close << " " << state;
            EXPECT_EQ(form.result(), IDCANCEL) << close << " " << state;
        }
    }
}

// Calls the conversion directly, without a dialog: it reports bad text, the empty string included,
// by throwing EConvertError and not by a special value, so 0 and negative numbers are ordinary
// results.
TEST(FormWizardTest, StrToIntTakesWhatTheDialogAccepts) {
    EXPECT_EQ(FormWizard::StrToInt("100"), 100);
    EXPECT_EQ(FormWizard::StrToInt("0"), 0);
    EXPECT_EQ(FormWizard::StrToInt("-20"), -20);
    EXPECT_THROW(FormWizard::StrToInt("1.5"), EConvertError);
    EXPECT_THROW(FormWizard::StrToInt(""), EConvertError);
}

}  // namespace
