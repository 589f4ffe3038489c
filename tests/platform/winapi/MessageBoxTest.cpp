// The real box, no hook: a person answers it with the keys Windows' box takes.

#include "platform/winapi/MessageBox.h"

#include "platform/winapi/AnsiQString.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Among the keys a case presses, this one stands for the title bar's close button.
constexpr QKeyCombination kCloseButton(Qt::Key_Close);

// Default text of the box; the caption and icon test also compares the shown text with it.
constexpr const char* kQuestion = "保存对 q.pas 的修改吗?";

// Shows the real box and, from the event loop it runs, hands it to `act`;
// returns what MessageBoxA returned.
int ShowAndDo(UINT type, const std::function<void(QMessageBox&)>& act,
              const std::string& text = kQuestion) {
    // Null takes out a hook, and a result other than null is taken as a sign that one was set.
    EXPECT_FALSE(MessageBox::SetHook(nullptr)) << "a hook would hide the real box";
    // Queued before the box exists, because MessageBoxA does not return until the box has closed.
    // The timer fires in the event loop the box runs.
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // No window manager here gives the box the keyboard.
        QApplication::setActiveWindow(box);
        // A box the case leaves open fails it rather than hanging the run.
        QTimer::singleShot(5000, box, [box] {
            ADD_FAILURE() << "the box is still open";
            // Ends the box's event loop, so that MessageBoxA returns and the remaining tests get
            // their turn.
            box->done(0);
        });
        act(*box);
    });
    return MessageBoxA(nullptr, text.c_str(), "青岚工具", type);
}

// Each key goes to the widget with the focus, until the box closes.
int Press(UINT type, const std::vector<QKeyCombination>& keys) {
    return ShowAndDo(type, [&keys](QMessageBox& box) {
        for (const QKeyCombination key : keys) {
            // The box may close before the keys run out. Cases where a key does nothing rely on
            // this: if Esc closed the YesNo box, the N after it would go unused and the answer
            // would not be IDNO.
            if (!box.isVisible()) {
                break;
            }
            if (key == kCloseButton) {
                // Sends a close event, as the title bar's button does. The box can refuse it and
                // stay open, which the YesNo and AbortRetryIgnore cases expect.
                box.close();
                continue;
            }
            // Asked anew for each key because Tab moves the focus: in EnterOnTheButtonTabReached
            // the Return lands on the second button and answers IDNO.
            QWidget* focus = QApplication::focusWidget();
            // A failure here returns from the lambda with the box still open; the five second
            // timer then closes it.
            ASSERT_TRUE(focus && box.isAncestorOf(focus));
            QTest::keyClick(focus, key.key(), key.keyboardModifiers());
        }
    });
}

struct KeyCase {
    const char* Name;
    UINT Type;
    std::vector<QKeyCombination> Keys;
    int Answer;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.Name;
}

class MessageBoxKeysTest : public testing::TestWithParam<KeyCase> {};

TEST_P(MessageBoxKeysTest, AnswerAsOnWindows) {
    EXPECT_EQ(Press(GetParam().Type, GetParam().Keys), GetParam().Answer);
}

// Esc and the close button give IDCANCEL where the set has a Cancel, IDOK where OK stands alone,
// and nothing for AbortRetryIgnore and YesNo. MB_DEFBUTTON3 on the two buttons of MB_YESNO falls
// back to the first, hence IDYES. Letters work just for buttons that carry one, so Y and N leave
// the OkCancel box open and the Return after them answers IDOK.
INSTANTIATE_TEST_SUITE_P(
    Keys, MessageBoxKeysTest,
    testing::Values(
        KeyCase{"YesNoCancelY", MB_YESNOCANCEL, {Qt::Key_Y}, IDYES},
        KeyCase{"YesNoCancelN", MB_YESNOCANCEL, {Qt::Key_N}, IDNO},
        KeyCase{"YesNoCancelAltN", MB_YESNOCANCEL, {Qt::ALT | Qt::Key_N}, IDNO},
        KeyCase{"YesNoCancelEsc", MB_YESNOCANCEL, {Qt::Key_Escape}, IDCANCEL},
        KeyCase{"YesNoCancelClose", MB_YESNOCANCEL, {kCloseButton}, IDCANCEL},
        KeyCase{"EnterOnDefButton1", MB_YESNOCANCEL | MB_DEFBUTTON1, {Qt::Key_Return}, IDYES},
        KeyCase{"EnterOnDefButton2", MB_YESNOCANCEL | MB_DEFBUTTON2, {Qt::Key_Return}, IDNO},
        KeyCase{"EnterOnDefButton3", MB_YESNOCANCEL | MB_DEFBUTTON3, {Qt::Key_Enter}, IDCANCEL},
        KeyCase{
            "DefButtonPastTheLastIsTheFirst", MB_YESNO | MB_DEFBUTTON3, {Qt::Key_Return}, IDYES},
        KeyCase{"EnterOnTheButtonTabReached", MB_YESNOCANCEL, {Qt::Key_Tab, Qt::Key_Return}, IDNO},
        KeyCase{"OkEnter", MB_OK, {Qt::Key_Return}, IDOK},
        KeyCase{"OkEsc", MB_OK, {Qt::Key_Escape}, IDOK},
        KeyCase{"OkClose", MB_OK, {kCloseButton}, IDOK},
        KeyCase{"OkCancelEsc", MB_OKCANCEL, {Qt::Key_Escape}, IDCANCEL},
        KeyCase{"OkCancelDefButton2", MB_OKCANCEL | MB_DEFBUTTON2, {Qt::Key_Return}, IDCANCEL},
        KeyCase{"OkCancelHasNoLetters", MB_OKCANCEL, {Qt::Key_Y, Qt::Key_N, Qt::Key_Return}, IDOK},
        KeyCase{"AbortRetryIgnoreR", MB_ABORTRETRYIGNORE, {Qt::Key_R}, IDRETRY},
        KeyCase{"AbortRetryIgnoreI", MB_ABORTRETRYIGNORE, {Qt::Key_I}, IDIGNORE},
        KeyCase{"AbortRetryIgnoreA", MB_ABORTRETRYIGNORE, {Qt::Key_A}, IDABORT},
        KeyCase{"AbortRetryIgnoreEscDoesNothing",
                MB_ABORTRETRYIGNORE,
                {Qt::Key_Escape, kCloseButton, Qt::Key_I},
                IDIGNORE},
        KeyCase{"YesNoEscDoesNothing", MB_YESNO, {Qt::Key_Escape, Qt::Key_N}, IDNO},
        KeyCase{"YesNoCloseDoesNothing", MB_YESNO, {kCloseButton, Qt::Key_Y}, IDYES},
        KeyCase{"RetryCancelEnter", MB_RETRYCANCEL, {Qt::Key_Return}, IDRETRY},
        KeyCase{"RetryCancelEsc", MB_RETRYCANCEL, {Qt::Key_Escape}, IDCANCEL}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.Name; });

struct LabelCase {
    const char* Name;
    UINT Type;
    // GBK text, with "&" before the letter that serves as the button's key.
    std::vector<std::string> Labels;
    bool Closable;
};

void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.Name;
}

class MessageBoxLabelsTest : public testing::TestWithParam<LabelCase> {};

// Left to right as a Chinese Windows shows them, the first one focused; the
// title bar offers closing only where Esc closes.
TEST_P(MessageBoxLabelsTest, ShowsTheButtonsOfTheSet) {
    // Copied out while the box is open; the checks run after MessageBoxA has returned, when its
    // widgets can no longer be relied on.
    std::vector<std::string> labels;
    std::string focused;
    bool closable = false;
    ShowAndDo(GetParam().Type, [&](QMessageBox& box) {
        QList<QPushButton*> buttons = box.findChildren<QPushButton*>();
        // findChildren follows the object tree, not the screen, so the buttons are sorted by their
        // left edge. mapTo gives it in the box's coordinates, whatever container a button sits in.
        std::sort(buttons.begin(), buttons.end(), [&box](QWidget* a, QWidget* b) {
            return a->mapTo(&box, QPoint()).x() < b->mapTo(&box, QPoint()).x();
        });
        for (const QPushButton* button : buttons) {
            labels.push_back(ToAnsi(button->text()));
        }
        const auto* focus = qobject_cast<QPushButton*>(QApplication::focusWidget());
        ASSERT_NE(focus, nullptr);
        focused = ToAnsi(focus->text());
        closable = box.windowFlags().testFlag(Qt::WindowCloseButtonHint);
        // Return presses the focused button and so closes the box for each of the sets; Esc would
        // leave YesNo and AbortRetryIgnore open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(labels, GetParam().Labels);
    // No row passes an MB_DEFBUTTON flag, so the focus is due on the first button.
    EXPECT_EQ(focused, GetParam().Labels.front());
    EXPECT_EQ(closable, GetParam().Closable);
}

// Closing is off for the two sets that have neither an OK nor a Cancel to stand for it.
INSTANTIATE_TEST_SUITE_P(
    Sets, MessageBoxLabelsTest,
    testing::Values(LabelCase{"Ok", MB_OK, {"确定"}, true},
                    LabelCase{"OkCancel", MB_OKCANCEL, {"确定", "取消"}, true},
                    LabelCase{"AbortRetryIgnore",
                              MB_ABORTRETRYIGNORE,
                              {"中止(&A)", "重试(&R)", "忽略(&I)"},
                              false},
                    LabelCase{"YesNoCancel", MB_YESNOCANCEL, {"是(&Y)", "否(&N)", "取消"}, true},
                    LabelCase{"YesNo", MB_YESNO, {"是(&Y)", "否(&N)"}, false},
                    LabelCase{"RetryCancel", MB_RETRYCANCEL, {"重试(&R)", "取消"}, true}),
    [](const testing::TestParamInfo<LabelCase>& info) { return info.param.Name; });

TEST(MessageBoxTest, ShowsTheGbkCaptionAndTextWithTheIcon) {
    std::string caption;
    std::string text;
    // Starts as NoIcon, so the check below fails if the lambda never gets to read the box.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    ShowAndDo(MB_YESNOCANCEL | MB_ICONQUESTION, [&](QMessageBox& box) {
        caption = ToAnsi(box.windowTitle());
        text = ToAnsi(box.text());
        icon = box.icon();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(caption, "青岚工具");
    EXPECT_EQ(text, kQuestion);
    EXPECT_EQ(icon, QMessageBox::Question);
}

// What the encryption window says after 复制代码, with a line of 90
// characters and no blank to break it at.
std::string CopiedCodeLine() {
    // A prefix of 29 characters and 61 times x make up the 90.
    const std::string line = "Provider=SQLOLEDB.1;Password=" + std::string(61, 'x');
    return "代码\r\n" + line + "\r\n已经复制到剪切板";
}

// 100 KB of numbered lines, some of them far wider than any screen.
std::string HundredKilobytes() {
    std::string text;
    // Stops after the line that brings the text to 102,400 bytes or more, at around 1,700 lines.
    // Each fiftieth line holds 1,000 times x without a blank, so wrapping has to break inside a
    // word.
    for (int line = 1; text.size() < 100 * 1024; ++line) {
        text += "第" + std::to_string(line) + "行：";
        text += line % 50 == 0 ? std::string(1000, 'x') : "连接字符串 Provider=SQLOLEDB.1";
        text += "\r\n";
    }
    // The last line has no line break after it. Text cut off at the end would lose this character
    // and fail the comparison.
    return text + "完";
}

struct FitCase {
    // Names the picture as well as the test, so it has to work as a file name.
    const char* Name;
    std::string Text;
    // Checked both ways: a text that fits must not show a vertical scroll bar, and one that does
    // not fit must.
    bool Scrolls;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.Name;
}

// Document sizes are fractional, widget sizes whole. Rounding up turns a height of 300.2 into 301,
// which does not fit into 300 pixels; cutting off the fraction would hide the overhang.
int Ceiling(qreal value) {
    return static_cast<int>(std::ceil(value));
}

class MessageBoxFitTest : public testing::TestWithParam<FitCase> {};

// The box's frame stays inside the screen's available area, its text is
// there unchanged and every line of it can be seen (by scrolling where the
// screen is too small for it), and its buttons show and answer keys. A
// picture of the box is left beside the test.
TEST_P(MessageBoxFitTest, FitsTheScreenShowsEveryLineAndKeepsItsButtons) {
    const FitCase& c = GetParam();
    const int answer = ShowAndDo(
        MB_YESNOCANCEL | MB_ICONINFORMATION,
        [&c](QMessageBox& box) {
            // The available area leaves out space taken by panels, and frameGeometry counts the
            // title bar and borders along with the box.
            const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
            EXPECT_TRUE(area.contains(box.frameGeometry()))
                << box.frameGeometry().width() << " x " << box.frameGeometry().height();
            EXPECT_EQ(ToAnsi(box.text()), c.Text);

            // The text has to sit in a QTextEdit inside the box, since wrapping and scrolling are
            // measured on that view.
            auto* view = box.findChild<QTextEdit*>();
            ASSERT_NE(view, nullptr);
            QString lines = FromAnsi(c.Text);
            // toPlainText separates lines with \n alone, whereas box.text() above is expected to
            // keep its \r\n.
            lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            EXPECT_EQ(view->toPlainText(), lines);
            EXPECT_TRUE(box.rect().contains(QRect(view->mapTo(&box, QPoint()), view->size())));
            const QSizeF document = view->document()->size();
            const QScrollBar* scrollBar = view->verticalScrollBar();
            EXPECT_EQ(scrollBar->isVisible(), c.Scrolls);
            // Nothing may run out to the right, so the lines of 90 and 1,000 unbroken characters
            // have to wrap.
            EXPECT_LE(Ceiling(document.width()), view->viewport()->width());
            // The scroll bar's maximum is how far the view can move down, so viewport height plus
            // maximum is the height that can be reached. A document of 1000 pixels in a viewport
            // of 300 needs a maximum of at least 700.
            EXPECT_LE(
                Ceiling(document.height()),
                view->viewport()->height() + (scrollBar->isVisible() ? scrollBar->maximum() : 0));

            const QList<QPushButton*> buttons = box.findChildren<QPushButton*>();
            EXPECT_EQ(buttons.size(), 3);
            for (const QPushButton* button : buttons) {
                EXPECT_TRUE(button->isVisible());
                EXPECT_TRUE(
                    box.rect().contains(QRect(button->mapTo(&box, QPoint()), button->size())))
                    << ToAnsi(button->text());
            }
            // A relative name puts the picture into the working folder, as MessageBoxLongLine.png
            // for the first case. It has to be taken before the key press below closes the box.
            EXPECT_TRUE(box.grab().save(QString::fromLatin1(c.Name) + QStringLiteral(".png")));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_N);
        },
        c.Text);
    // Shows that a letter key still reaches its button with the text view in the box.
    EXPECT_EQ(answer, IDNO);
}

// The long line has to fit by wrapping, without a scroll bar; the 100 KB are far taller than the
// screen and need one.
INSTANTIATE_TEST_SUITE_P(Texts, MessageBoxFitTest,
                         testing::Values(FitCase{"MessageBoxLongLine", CopiedCodeLine(), false},
                                         FitCase{"MessageBoxLongText", HundredKilobytes(), true}),
                         [](const testing::TestParamInfo<FitCase>& info) {
                             return info.param.Name;
                         });

}  // namespace
