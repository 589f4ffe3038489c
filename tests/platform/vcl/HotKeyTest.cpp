// The hotkey field, driven by key presses on the focused widget of a shown
// dialog, as a person would.

#include "platform/vcl/HotKey.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>

namespace {

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;

// Each test gets a new dialog with the focus already in Field. The three children are created in
// the order Before, Field, After, and Qt's tab order follows creation, which the Tab test relies
// on. Window is their parent and deletes them, so the tests free nothing.
class HotKeyTest : public testing::Test {
protected:
    // The order matters: a widget holds the application's focus only while its window is active,
    // so the window is shown and activated before Field asks for it.
    HotKeyTest() {
        Before->setObjectName(QStringLiteral("Before"));
        After->setObjectName(QStringLiteral("After"));
        Window.show();
        QApplication::setActiveWindow(&Window);
        Field->setFocus();
    }

    // The key goes to whatever widget has the focus at that moment, not to Field, so a press after
    // the focus has moved reaches the new widget.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = None) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    std::string Text() const { return Field->text().toStdString(); }

    // A dialog, so that the keys a dialog uses have somewhere to go.
    QDialog Window;
    QLineEdit* Before = new QLineEdit(&Window);
    THotKey* Field = new THotKey(&Window);
    QPushButton* After = new QPushButton(&Window);
};

TEST_F(HotKeyTest, StartsEmpty) {
    EXPECT_EQ(Field->HotKey(), 0);
    EXPECT_EQ(Text(), "");
    ASSERT_EQ(QApplication::focusWidget(), Field);
}

TEST_F(HotKeyTest, KeyWithOrWithoutModifiersBecomesTheValue) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        TShortCut value;
        std::string text;
    } cases[] = {
        {Qt::Key_T, Ctrl | Alt, scCtrl | scAlt | 0x54, "Ctrl+Alt+T"},
        {Qt::Key_F5, Shift, scShift | 0x74, "Shift+F5"},
        {Qt::Key_A, None, 0x41, "A"},
        {Qt::Key_Z, Shift | Ctrl | Alt, scShift | scCtrl | scAlt | 0x5A, "Shift+Ctrl+Alt+Z"},
        {Qt::Key_Backspace, Ctrl, scCtrl | 0x08, "Ctrl+BkSp"},
        {Qt::Key_Delete, Shift, scShift | 0x2E, "Shift+Del"},
        {Qt::Key_Tab, Ctrl, scCtrl | 0x09, "Ctrl+Tab"},
        {Qt::Key_Return, Alt, scAlt | 0x0D, "Alt+Enter"},
        {Qt::Key_Escape, Ctrl, scCtrl | 0x1B, "Ctrl+Esc"},
        {Qt::Key_5, Ctrl | Qt::KeypadModifier, scCtrl | 0x65, "Ctrl+5"},
        {Qt::Key_Home, None, 0x24, "Home"},
    };
    // The field is not cleared between cases, so each press also has to replace the value of the
    // one before. Keypad 5 is stored as 0x65 yet shown as plain "5".
    for (const auto& c : cases) {
        Press(c.key, c.modifiers);
        EXPECT_EQ(Field->HotKey(), c.value) << c.text;
        EXPECT_EQ(Text(), c.text);
        // Ctrl+Tab, Alt+Return and Ctrl+Escape must be recorded without moving the focus away.
        EXPECT_EQ(QApplication::focusWidget(), Field) << c.text;
    }
}

TEST_F(HotKeyTest, BackspaceOrDeleteAloneClears) {
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        // Gives the next press something to clear. With a modifier held the same two keys are
        // values instead, as in "Ctrl+BkSp".
        Press(Qt::Key_T, Ctrl);
        Press(key);
        EXPECT_EQ(Field->HotKey(), 0);
        EXPECT_EQ(Text(), "");
    }
}

TEST_F(HotKeyTest, LoneModifiersAndTheMetaKeyChangeNothing) {
    Press(Qt::Key_T, Ctrl);
    for (const Qt::Key modifier : {Qt::Key_Control, Qt::Key_Shift, Qt::Key_Alt, Qt::Key_Meta}) {
        QTest::keyPress(QApplication::focusWidget(), modifier);
        QTest::keyRelease(QApplication::focusWidget(), modifier);
    }
    Press(Qt::Key_U, Qt::MetaModifier);
    Press(Qt::Key_U, Ctrl | Qt::MetaModifier);
    EXPECT_EQ(Text(), "Ctrl+T");
}

TEST_F(HotKeyTest, TabAndShiftTabMoveTheFocusAndLeaveTheValue) {
    Press(Qt::Key_T, Ctrl);
    // Created once the field has its value, so it counts only the two departures that follow, by
    // Tab and by Shift+Tab.
    QSignalSpy exited(Field, &THotKey::Exited);
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), After);
    EXPECT_EQ(exited.count(), 1);

    Field->setFocus();
    Press(Qt::Key_Tab, Shift);
    EXPECT_EQ(QApplication::focusWidget(), Before);
    EXPECT_EQ(exited.count(), 2);
    EXPECT_EQ(Text(), "Ctrl+T");
}

TEST_F(HotKeyTest, BareEscapeBelongsToTheDialog) {
    Press(Qt::Key_T, Ctrl);
    Press(Qt::Key_Escape);
    EXPECT_FALSE(Window.isVisible());
    EXPECT_EQ(Window.result(), QDialog::Rejected);
    EXPECT_EQ(Text(), "Ctrl+T");
}

// A window shortcut of the same key fires elsewhere in the window, but not
// while the field takes the key.
TEST_F(HotKeyTest, FieldTakesAKeyBeforeTheWindowsShortcuts) {
    QAction action(&Window);
    action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    Window.addAction(&action);
    QSignalSpy triggered(&action, &QAction::triggered);

    Press(Qt::Key_T, Ctrl);
    EXPECT_EQ(Text(), "Ctrl+T");
    EXPECT_EQ(triggered.count(), 0);

    // The action does fire from another widget, so the count of 0 above comes from the field
    // taking the key and not from a dead shortcut.
    Before->setFocus();
    Press(Qt::Key_T, Ctrl);
    EXPECT_EQ(triggered.count(), 1);
}

TEST_F(HotKeyTest, SwitchingToAnotherWindowIsNoExit) {
    QSignalSpy exited(Field, &THotKey::Exited);
    QDialog other;
    other.show();
    // Field loses the focus here because its window is no longer active, not because the user
    // moved on to another control.
    QApplication::setActiveWindow(&other);
    EXPECT_EQ(exited.count(), 0);
}

TEST_F(HotKeyTest, SetHotKeyShowsTheValueAndSaysItChanged) {
    QSignalSpy changed(Field, &THotKey::Changed);
    Field->SetHotKey(scShift | scCtrl | 0x74);
    EXPECT_EQ(Text(), "Shift+Ctrl+F5");
    Press(Qt::Key_A, Alt);
    Field->SetHotKey(0);
    EXPECT_EQ(Text(), "");
    // One for each change of value: the first SetHotKey, the key press, and the SetHotKey(0) that
    // empties the field.
    EXPECT_EQ(changed.count(), 3);
}

}  // namespace
