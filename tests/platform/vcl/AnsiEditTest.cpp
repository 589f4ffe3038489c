// ANSI edit fields, driven as a person drives them: keys clicked on the
// focused field of a shown window, text pasted with Ctrl+V, and commits of an
// input method (Qt's test keys have none, so those go straight to the field).

#include "platform/vcl/AnsiEdit.h"
#include "platform/winapi/AnsiQString.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QtTest/QTest>
#include <string>
#include <vector>

namespace {

using AnsiEdit::TCommandKeys;

const QString kHangul(QChar(0xD55C));
const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");

class AnsiEditTest : public testing::Test {
protected:
    AnsiEditTest() {
        Window.show();
        QApplication::setActiveWindow(&Window);
        Field->setFocus();
    }

    // Each character as its own key, the way a keyboard types it.
    void Type(const QString& text) {
        for (qsizetype at = 0; at < text.size();) {
            const qsizetype size = text.at(at).isHighSurrogate() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                text.mid(at, size), Qt::NoModifier);
            at += size;
        }
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void Paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        Press(Qt::Key_V, Qt::ControlModifier);
    }
    void Commit(const QString& text, const QString& preedit = {}) {
        QInputMethodEvent commit(preedit, {});
        commit.setCommitString(text);
        QApplication::sendEvent(Field, &commit);
    }
    std::string Text() const { return ToAnsi(Field->text()); }

    // Records what the handler saw, with the field's text at that moment,
    // and refuses "x", or everything while `RefuseAll` is set.
    void RecordKeys(TCommandKeys commandKeys) {
        AnsiEdit::OnKeyPress(
            Field,
            [this](std::string& key) {
                Seen.push_back(key + "|" + Text());
                if (key == "x" || RefuseAll) {
                    key.clear();
                } else if (key == "r") {
                    key = "R";
                }
            },
            commandKeys);
    }

    // No dialog: Esc and Enter mean nothing to the window.
    QWidget Window;
    QLineEdit* Field = new QLineEdit(&Window);
    std::vector<std::string> Seen;
    bool RefuseAll = false;
};

TEST_F(AnsiEditTest, WhatGbkLacksTurnsIntoAQuestionMarkTypedPastedOrComposed) {
    AnsiEdit::MakeAnsi(Field);
    Type(QStringLiteral("k") + kHangul + FromAnsi("青") + kEmoji + QStringLiteral("y"));
    EXPECT_EQ(Text(), "k?青?y");
    Paste(QStringLiteral("x") + kEmoji + kHangul + QStringLiteral("z"));
    EXPECT_EQ(Text(), "k?青?yx??z");
    EXPECT_EQ(Field->cursorPosition(), Field->text().size()) << "typing goes on behind it";
    Commit(kHangul + FromAnsi("岚"));
    EXPECT_EQ(Text(), "k?青?yx??z?岚");
    Type(QStringLiteral("!"));
    EXPECT_EQ(Text(), "k?青?yx??z?岚!");
}

// A program's title or class name must stay one line of Pascal source.
TEST_F(AnsiEditTest, APastedTextEndsAtItsFirstLineBreakInAOneLineField) {
    AnsiEdit::MakeAnsi(Field, AnsiEdit::TLines::One);
    for (const char* breakText : {"\n", "\r\n", "\r"}) {
        Field->setText(QStringLiteral("xy"));
        Field->setCursorPosition(1);
        Paste(QStringLiteral("Line1") + QLatin1String(breakText) + QStringLiteral("Line2\n"));
        EXPECT_EQ(Text(), "xLine1y") << breakText;
        EXPECT_EQ(Field->cursorPosition(), 6);
    }
}

TEST_F(AnsiEditTest, HandlerSeesEachTypedCharacterAsAnsiBeforeTheFieldTakesIt) {
    RecordKeys(TCommandKeys::Typed);
    Type(QStringLiteral("a") + FromAnsi("中") + QStringLiteral("x") + kHangul +
         QStringLiteral("r"));
    EXPECT_EQ(Text(), "a中?R") << "x refused, r changed to R";
    EXPECT_EQ(Seen, (std::vector<std::string>{"a|", "中|a", "x|a中", "?|a中", "r|a中?"}));
}

TEST_F(AnsiEditTest, InputMethodCommitsGoInOneCharacterAtATime) {
    RecordKeys(TCommandKeys::Typed);
    Commit(QStringLiteral("ax") + FromAnsi("中") + QStringLiteral("r"), QStringLiteral("pin"));
    EXPECT_EQ(Text(), "a中R");
    EXPECT_EQ(Seen, (std::vector<std::string>{"a|", "x|a", "中|a", "r|a中"}));
    EXPECT_EQ(Field->cursorPosition(), 3);
    Seen.clear();
    Commit(QStringLiteral("b"));
    EXPECT_EQ(Text(), "a中Rb") << "a commit that passes whole goes in unchanged";
    EXPECT_EQ(Seen, (std::vector<std::string>{"b|a中R"}));
}

// Windows types Ctrl+V as 0x16 (Qt's test keys as "v"); a handler that
// refuses it refuses the paste. Delete and Tab type nothing.
TEST_F(AnsiEditTest, CommandKeysTypedReachTheHandlerAsCharacters) {
    RecordKeys(TCommandKeys::Typed);
    Type(QStringLiteral("ab"));
    RefuseAll = true;
    Paste(QStringLiteral("pasted"));
    EXPECT_EQ(Text(), "ab") << "the paste was refused";
    ASSERT_EQ(Seen.size(), 3u);
    EXPECT_EQ(Seen[2].substr(Seen[2].find('|')), "|ab");
    RefuseAll = false;
    Paste(QStringLiteral("cd"));
    EXPECT_EQ(Text(), "abcd") << "pasted text is not typed";
    Seen.clear();
    Press(Qt::Key_Left);
    Press(Qt::Key_Delete);
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(Seen, (std::vector<std::string>{"\b|abc"}));
}

TEST_F(AnsiEditTest, CommandKeysPassedAreTheFieldsOwnAndOnlyEnterAndBackspaceReachIt) {
    RecordKeys(TCommandKeys::Passed);
    Type(QStringLiteral("ab"));
    Paste(QStringLiteral("cd"));
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_Right);
    Press(Qt::Key_Escape);
    Press(Qt::Key_Return);
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(Seen, (std::vector<std::string>{"a|", "b|a", "\r|abcd", "\b|abcd"}));
}

}  // namespace
