// The encryption tool window, driven through its widgets offscreen. Message
// boxes and the error display are recorded, never shown.

#include "CodeLineReader.h"
#include "pascal/FreePascal.h"

#include "addin/encrypt/AES.h"
#include "addin/encrypt/DES.h"
#include "addin/encrypt/EncdDecd.h"
#include "addin/encrypt/LsFormEncrpt.h"
#include "addin/encrypt/LsStrEncrypt.h"
#include "addin/encrypt/PascalCodeLine.h"
#include "addin/ide/BuildProfile.h"
#include "platform/winapi/AnsiQString.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>
#include <optional>
#include <vector>

namespace {

// The values are the combo box's row numbers, because the tests pass them straight to
// setCurrentIndex. The order must stay that of the item list: DES in row 0, custom in row 3.
enum Method { kDES, kAES, kBase64, kCustom };

// Without a zero byte, find gives npos and substr returns the whole text. Decrypting with a wrong
// key can yield zero bytes, and an expected text has to be cut there before it is compared with a
// field.
std::string UpToZero(const std::string& text) {
    return text.substr(0, text.find('\0'));
}

// Recorder is declared before Form, so it is constructed first and destroyed last, and it exists
// for the whole life of the window.
class LsFrmEncryptTest : public testing::Test {
protected:
    // findChild matches the class as well as the name, so a control of another class counts as
    // missing. Find<QWidget> serves where edits and buttons are mixed.
    template <class Control>
    Control* Find(const char* name) {
        auto* control = Form.findChild<Control*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QComboBox* Methods() { return Find<QComboBox>("ComboBox1"); }
    QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
    QPushButton* Button(const char* name) { return Find<QPushButton>(name); }
    // Expectations are compared as ANSI bytes, in which a Chinese character takes two. A character
    // outside the code page would be lost in this conversion, so tests that care about that
    // compare the QStrings instead.
    std::string Text(const char* edit) { return ToAnsi(Edit(edit)->text()); }
    // Setting the text from code passes by the limit on typed keys, so tests can put in keys far
    // longer than seven bytes.
    void SetText(const char* edit, const std::string& text) { Edit(edit)->setText(FromAnsi(text)); }

    // The method and both texts must be in place before the click, which runs the encryption at
    // once. When this returns, Edit3 and Edit4 can be read.
    void Encrypt(int method, const std::string& key, const std::string& plain) {
        Methods()->setCurrentIndex(method);
        SetText("Edit1", key);
        SetText("Edit2", plain);
        Button("Button1")->click();
    }
    // Leaves the key and plain text fields alone, so it works on what the last encryption left
    // behind. Button2 starts disabled and click() does nothing on a disabled button, so an
    // encryption has to come first.
    void Decrypt(int method) {
        Methods()->setCurrentIndex(method);
        Button("Button2")->click();
    }

    // Types each character as its own key press, the way a keyboard does.
    void Type(const QString& text) {
        for (const QChar c : text) {
            // The line edit recognises Backspace by its key code, while other characters arrive
            // through the text of the event.
            const Qt::Key key = c == u'\b' ? Qt::Key_Backspace : Qt::Key_unknown;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Edit("Edit1"), &press);
        }
    }

    // A user's ways through the widgets: the method picked with the arrow
    // keys, a field emptied by selecting its text and deleting it, text
    // typed a character at a time or pasted, buttons clicked.
    void ChooseMethod(int method) {
        // Home goes to the first row whatever was selected before, so the number of Down presses
        // equals the row: two for kBase64.
        QTest::keyClick(Methods(), Qt::Key_Home);
        for (int i = 0; i < method; ++i) {
            QTest::keyClick(Methods(), Qt::Key_Down);
        }
    }
    void ClearField(const char* edit) {
        // Shift+Home from the end selects the whole text, and Backspace then removes it in one
        // press. Backspace also gets through when the key field is full, where typed characters
        // are refused.
        QTest::keyClick(Edit(edit), Qt::Key_End);
        QTest::keyClick(Edit(edit), Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(Edit(edit), Qt::Key_Backspace);
    }
    void TypeInto(const char* edit, const QString& text) {
        for (int at = 0; at < text.size();) {
            // A character beyond U+FFFF takes two QChars and must arrive in one event. Sent in
            // halves, an emoji would no longer be one character that turns into one question mark.
            const int size = text.at(at).isHighSurrogate() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, Edit(edit), Qt::Key_unknown, text.mid(at, size),
                                Qt::NoModifier);
            at += size;
        }
    }
    // Inserts at the cursor, so after TypeInto the text goes behind what was typed. The
    // clipboard's former content is lost.
    void PasteInto(const char* edit, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(Edit(edit), Qt::Key_V, Qt::ControlModifier);
    }
    // Sends real mouse events to the button, where Encrypt and Decrypt call click() directly.
    void Click(const char* button) { QTest::mouseClick(Button(button), Qt::LeftButton); }

    MessageBoxRecorder Recorder;
    TLsFrmEncrypt Form;
};

TEST_F(LsFrmEncryptTest, StartsWithDesSelectedEmptyFieldsAndDecryptDisabled) {
    EXPECT_EQ(Form.size(), QSize(430, 235));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(Form.minimumSize(), Form.maximumSize());
    EXPECT_EQ(ToAnsi(Form.windowTitle()), "青岚字符串加密工具");
    std::vector<std::string> items;
    for (int i = 0; i < Methods()->count(); ++i) {
        items.push_back(ToAnsi(Methods()->itemText(i)));
    }
    // The item order also backs the Method enum, whose values are used as indexes.
    EXPECT_EQ(items, (std::vector<std::string>{"DES加密", "AES加密", "Base64编码", "自定义编码"}));
    EXPECT_EQ(Methods()->currentIndex(), kDES);
    EXPECT_FALSE(Methods()->isEditable());
    for (const char* edit : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"}) {
        EXPECT_TRUE(Edit(edit)->text().isEmpty()) << edit;
    }
    for (const char* name : {"Edit3", "Edit4", "Edit5", "Button2"}) {
        EXPECT_FALSE(Find<QWidget>(name)->isEnabled()) << name;
    }
}

TEST_F(LsFrmEncryptTest, TabOrderFollowsTheDesign) {
    const std::vector<std::string> designed = {"ComboBox1", "Edit1", "Button1", "Button2", "Edit2",
                                               "Edit3",     "Edit4", "Edit5",   "Button3"};
    std::vector<std::string> order;
    // The focus chain is a ring that also runs through widgets not listed in the design. The walk
    // starts at the combo box, keeps just the designed names and ends when it is back at the
    // start.
    QWidget* widget = Methods();
    do {
        const std::string name = widget->objectName().toStdString();
        if (std::find(designed.begin(), designed.end(), name) != designed.end()) {
            order.push_back(name);
        }
        widget = widget->nextInFocusChain();
    } while (widget != Methods());
    EXPECT_EQ(order, designed);
}

TEST_F(LsFrmEncryptTest, BlankKeyChangesNothingForEveryMethod) {
    for (int method : {kDES, kAES, kBase64, kCustom}) {
        // The third key shows that control characters count as blank, not just spaces. For the
        // custom method a blank key must not fall back to 6137, and Base64 refuses it too although
        // its code line carries no key.
        for (const std::string key : {"", "   ", "\t \x1f"}) {
            Encrypt(method, key, "text");
            EXPECT_EQ(Text("Edit1"), key) << method;
            // No encryption succeeds anywhere in these loops, so the result fields and Button2
            // must still be as they were in the new window.
            EXPECT_EQ(Text("Edit3"), "") << method;
            EXPECT_EQ(Text("Edit4"), "") << method;
            EXPECT_FALSE(Button("Button2")->isEnabled()) << method;
        }
    }
    EXPECT_TRUE(Recorder.Boxes.empty());
    EXPECT_TRUE(Recorder.Errors.empty());
}

TEST_F(LsFrmEncryptTest, EveryMethodEncryptsWithItsUnitAndDecryptsBack) {
    // The key is not a number, so the custom method is expected to use 6137. The Chinese
    // characters in key and plain text check that both reach the units as ANSI bytes.
    const std::string key = "密钥 k1";
    const std::string plain = "青岚 Hello, world!";
    const struct {
        int Method;
        std::string Cipher;
    } cases[] = {
        {kDES, DES::EncryptStrHex(plain, key)},
        {kAES, AES::EncryptString(plain, key, 0)},
        {kBase64, EncdDecd::EncodeString(plain)},
        {kCustom, LsStrEncrypt::Encrypt(plain, 6137)},
    };
    for (const auto& c : cases) {
        // Emptied so that the plain text left by the previous method cannot pass for this method's
        // result.
        SetText("Edit5", "");
        Encrypt(c.Method, key, plain);
        EXPECT_EQ(Text("Edit3"), c.Cipher) << c.Method;
        EXPECT_TRUE(Button("Button2")->isEnabled());
        Decrypt(c.Method);
        EXPECT_EQ(Text("Edit5"), plain) << c.Method;
    }
    EXPECT_TRUE(Recorder.Errors.empty());
}

TEST_F(LsFrmEncryptTest, EmptyPlainTextGivesTheDesignedCodeLines) {
    // AES is the one method here whose cipher text is not empty for an empty plain text. The
    // custom key stands as a bare number, while the DES and AES keys are quoted strings and Base64
    // has no key argument.
    const struct {
        int Method;
        std::string Key;
        std::string CodeLine;
    } cases[] = {
        {kDES, "k", "DES.DecryptStrHex('','k');"},
        {kAES, "k", "AES.DecryptString('0000000000000000','k');"},
        {kBase64, "k", "EncdDecd.DecodeString('');"},
        {kCustom, "5", "LsStrEncrypt.Decrypt('',5);"},
    };
    for (const auto& c : cases) {
        Encrypt(c.Method, c.Key, "");
        EXPECT_EQ(Text("Edit4"), c.CodeLine);
        // The old text must give way to the empty result, which tells a decryption that gives
        // nothing from one that never wrote the field.
        SetText("Edit5", "old");
        Decrypt(c.Method);
        EXPECT_EQ(Text("Edit5"), "") << c.CodeLine;
    }
}

// The key field's text as a custom key: the 32-bit integer it reads as, or
// 6137, kept modulo 65536.
TEST_F(LsFrmEncryptTest, CustomKeyIsTheKeyTextModulo65536Or6137) {
    // 70000 - 65536 gives 4464, and -70000 + 131072 gives 61072. $FFFFFFFF fits in 32 bits and
    // reads as -1, hence 65535, whereas 2147483648 and $100000000 are out of range and give 6137.
    // A leading space is accepted, a trailing one is not.
    const struct {
        std::string KeyText;
        std::uint16_t Key;
    } cases[] = {
        {"1234", 1234},
        {"+7", 7},
        {"0", 0},
        {"-1", 65535},
        {"65536", 0},
        {"70000", 4464},
        {"-70000", 61072},
        {"2147483647", 65535},
        {"-2147483648", 0},
        {"$FF", 255},
        {"$fF", 255},
        {"-$1", 65535},
        {"$FFFFFFFF", 65535},
        {"$12345678", 0x5678},
        {"abc", 6137},
        {"12x", 6137},
        {"5 ", 6137},
        {" 5", 5},
        {"0x10", 6137},
        {"1e3", 6137},
        {"$", 6137},
        {"-", 6137},
        {"--1", 6137},
        {"+-1", 6137},
        {"$-1", 6137},
        {"2147483648", 6137},
        {"-2147483649", 6137},
        {"$100000000", 6137},
        {"中文", 6137},
        {"99999999999999999999999", 6137},
    };
    for (const auto& c : cases) {
        const std::string digits = std::to_string(c.Key);
        Encrypt(kCustom, c.KeyText, "plain");
        // Encrypting writes the key really used back into the field, so "abc" becomes "6137" and
        // "-1" becomes "65535".
        EXPECT_EQ(Text("Edit1"), digits) << c.KeyText;
        EXPECT_EQ(Text("Edit3"), LsStrEncrypt::Encrypt("plain", c.Key)) << c.KeyText;
        const std::string codeLine = Text("Edit4");
        // The last quote followed by a comma ends the cipher text, so the rest is the unquoted
        // key: for "70000" it is "',4464);".
        EXPECT_EQ(codeLine.substr(codeLine.rfind("',")), "'," + digits + ");") << c.KeyText;
    }
}

TEST_F(LsFrmEncryptTest, CustomDecryptUsesTheKeyOfTheEncryptionNotTheField) {
    Encrypt(kCustom, "1234", "secret");
    // Had the decryption read the field, it would use 999 and give a different text. The window
    // has to remember 1234 from the encryption.
    SetText("Edit1", "999");
    Decrypt(kCustom);
    EXPECT_EQ(Text("Edit5"), "secret");
}

TEST_F(LsFrmEncryptTest, CustomDecryptBeforeAnyCustomEncryptionUsesKeyZero) {
    // A DES encryption enables Button2 and leaves a cipher text without setting a custom key. The
    // custom decoder accepts any characters, so the hex text gives a meaningless result, not an
    // error.
    Encrypt(kDES, "k", "abc");
    const std::string cipher = Text("Edit3");
    Decrypt(kCustom);
    // The decrypted bytes need not form valid characters, so the expectation goes through the same
    // conversion as the field and the QStrings are compared.
    EXPECT_EQ(Edit("Edit5")->text(), FromAnsi(UpToZero(LsStrEncrypt::Decrypt(cipher, 0))));
}

TEST_F(LsFrmEncryptTest, DesAndAesDecryptWithTheKeyFieldAsItNowStands) {
    // DES ignores the lowest bit of each key byte. 'y' is 0x79 and 'x' is 0x78, so "kex1" gives
    // the same DES key as "key1" and the plain text comes back.
    const struct {
        int Method;
        std::string NewKey;
        bool Equivalent;
    } cases[] = {
        {kDES, "other", false},
        {kDES, "kex1", true},  // differs from "key1" in a parity bit only
        {kAES, "other", false},
        {kAES, "key1", true},
    };
    const std::string plain = "the plain text";
    for (const auto& c : cases) {
        // Puts "key1" back into the field, since the previous case left its own key there.
        Encrypt(c.Method, "key1", plain);
        const std::string cipher = Text("Edit3");
        SetText("Edit1", c.NewKey);
        Decrypt(c.Method);
        const std::string expected = c.Method == kDES ? DES::DecryptStrHex(cipher, c.NewKey)
                                                      : AES::DecryptString(cipher, c.NewKey, 0);
        EXPECT_EQ(Edit("Edit5")->text(), FromAnsi(UpToZero(expected))) << c.NewKey;
        // Checks both directions: an equivalent key must give the plain text back, and any other
        // key in the table must not.
        EXPECT_EQ(Text("Edit5") == plain, c.Equivalent) << c.NewKey;
    }
}

// The cipher text always comes from the last encryption, so a decrypt call
// fails only after the method was switched. The failure goes to the error
// display with the cipher unit's message and the window carries on.
TEST_F(LsFrmEncryptTest, DecryptWithAnotherMethodShowsTheUnitsErrorAndKeepsWorking) {
    // "hello" in Base64 starts with "aG", which is not a hex pair, so both hex-reading methods
    // stop there. An empty text gives an empty DES cipher text, in which AES finds nothing to
    // read.
    const struct {
        int Encryption;
        std::string Plain;
        int Decryption;
        std::string Message;
    } cases[] = {
        {kBase64, "hello", kDES, "Error: not a Hex Ansistring"},
        {kBase64, "hello", kAES, "'0xaG' is not a valid integer value"},
        {kDES, "", kAES, "Stream read error"},
        {kDES, "123456789", kAES, "Invalid buffer size for decryption"},
    };
    for (const auto& c : cases) {
        // Fills Edit5 with a known text first, so that the check after the failure can show the
        // field was left untouched.
        Encrypt(kBase64, "k", "previous");
        Decrypt(kBase64);
        Encrypt(c.Encryption, "k", c.Plain);
        // Drops whatever was recorded up to here, so the list must hold exactly the one message of
        // the failing decryption.
        Recorder.Errors.clear();
        Decrypt(c.Decryption);
        EXPECT_EQ(Recorder.Errors, std::vector<std::string>{c.Message});
        EXPECT_EQ(Text("Edit5"), "previous") << c.Message;

        // The method that has just failed must work again in the same window once it gets a cipher
        // text of its own.
        Encrypt(c.Decryption, "k", "again");
        Decrypt(c.Decryption);
        EXPECT_EQ(Text("Edit5"), "again") << c.Message;
    }
}

TEST_F(LsFrmEncryptTest, DecryptedTextShowsThePartBeforeAZeroByte) {
    // The zero is appended as a character, because a literal with a zero inside would end there
    // when turned into a string.
    const std::string plain = std::string("abc") + '\0' + "def";
    for (int method : {kDES, kAES, kBase64, kCustom}) {
        SetText("Edit1", "k");
        SetText("Edit2", plain);
        // The method is picked after the fields are filled, so switching it must not clear the key
        // or the plain text.
        Methods()->setCurrentIndex(method);
        Button("Button1")->click();
        Decrypt(method);
        EXPECT_EQ(Text("Edit5"), "abc") << method;
    }
}

// Long texts give cipher texts and code lines far beyond a line edit's
// usual 32767 characters; none of it may be cut.
TEST_F(LsFrmEncryptTest, LongTextsAreNotCut) {
    // Hex takes two digits for a byte, so 20000 bytes give at least 40000 characters, well past
    // 32767.
    const std::string plain(20000, 'x');
    Encrypt(kDES, "k", plain);
    EXPECT_EQ(Text("Edit3"), DES::EncryptStrHex(plain, "k"));
    Decrypt(kDES);
    EXPECT_EQ(Text("Edit5"), plain);
    const std::optional<CodeLine> line = CodeLineReader(Text("Edit4")).Read();
    ASSERT_TRUE(line);
    // The reader joins the pieces of the split literal, so a character lost anywhere in the code
    // line would show as a difference from Edit3.
    EXPECT_EQ(line->Arguments[0].Value, Text("Edit3"));
}

TEST_F(LsFrmEncryptTest, KeyFieldTakesAtMostSevenTypedBytes) {
    const QString backspace(QChar(u'\b'));
    // The limit counts ANSI bytes: "abcde" and a Chinese character make 5 + 2 = 7 and fit, but
    // behind "abcdef" they would make 8, so the character is refused whole. Backspace removes a
    // two-byte character in one press. The Korean character becomes a one-byte "?" and fills the
    // field, so the "x" is refused.
    const struct {
        QString Typed;
        std::string Field;
    } cases[] = {
        {QStringLiteral("abcdefgh"), "abcdefg"},
        {QStringLiteral("abcde") + FromAnsi("中") + QStringLiteral("x"), "abcde中"},
        {QStringLiteral("abcdef") + FromAnsi("中"), "abcdef"},
        {QStringLiteral("abcdefg") + backspace + QStringLiteral("hi"), "abcdefh"},
        {QStringLiteral("abcdefg") + backspace + FromAnsi("中"), "abcdef"},
        {QStringLiteral("abcde") + FromAnsi("中") + backspace + backspace, "abcd"},
        {QStringLiteral("abcdefg\x01") + backspace, "abcdef"},
        {QStringLiteral("abcdef") + QChar(0xD55C) + QStringLiteral("x"), "abcdef?"},
    };
    for (const auto& c : cases) {
        // The limit depends on what the field already holds, so each case must start from an empty
        // field.
        Edit("Edit1")->clear();
        Type(c.Typed);
        EXPECT_EQ(Text("Edit1"), c.Field) << c.Typed.toStdString();
    }
}

TEST_F(LsFrmEncryptTest, FullKeyFieldRefusesEvenOverASelectionButBackspaceDeletesIt) {
    SetText("Edit1", "abcdefg");
    // Replacing the selection would leave just one byte, but the limit looks at the seven bytes
    // now in the field and does not subtract the selected ones.
    Edit("Edit1")->selectAll();
    Type(QStringLiteral("x"));
    EXPECT_EQ(Text("Edit1"), "abcdefg");
    QTest::keyClick(Edit("Edit1"), Qt::Key_Backspace);
    EXPECT_EQ(Text("Edit1"), "");
}

TEST_F(LsFrmEncryptTest, TabLeavesAFullKeyField) {
    // The application has a focus widget only while a window is active, so the form must be shown
    // and activated before focus can be checked.
    Form.show();
    QApplication::setActiveWindow(&Form);
    SetText("Edit1", "abcdefg");
    Edit("Edit1")->setFocus();
    QTest::keyClick(Edit("Edit1"), Qt::Key_Tab);
    // Button1 follows Edit1 in the tab order. A full field must let the Tab key through, though it
    // refuses characters.
    EXPECT_EQ(QApplication::focusWidget(), Button("Button1"));
}

TEST_F(LsFrmEncryptTest, PasteIsLimitedOnlyWhenTheKeyFieldIsFull) {
    QGuiApplication::clipboard()->setText(QStringLiteral("0123456789"));
    // Six bytes are below the limit, so the paste goes in whole and the field ends with 16 bytes.
    // With seven bytes, the same key press adds nothing.
    SetText("Edit1", "abcdef");
    QTest::keyClick(Edit("Edit1"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text("Edit1"), "abcdef0123456789");

    SetText("Edit1", "abcdefg");
    QTest::keyClick(Edit("Edit1"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text("Edit1"), "abcdefg");
}

TEST_F(LsFrmEncryptTest, InputMethodCharactersCountAsTyped) {
    // Committed text arrives without a key press, so it needs its own check against the limit: 5 +
    // 2 bytes are accepted, 6 + 2 are refused.
    for (const auto& [before, after] :
         {std::pair<std::string, std::string>{"abcde", "abcde中"}, {"abcdef", "abcdef"}}) {
        SetText("Edit1", before);
        QInputMethodEvent commit;
        commit.setCommitString(FromAnsi("中"));
        QApplication::sendEvent(Edit("Edit1"), &commit);
        EXPECT_EQ(Text("Edit1"), after) << before;
    }
}

// The fields are ANSI fields: a character GBK lacks (Korean, an emoji)
// turns into "?" as it is typed or pasted, and typing goes on behind it,
// so what the field shows is what is encrypted.
TEST_F(LsFrmEncryptTest, CharactersTheCodePageLacksTurnIntoQuestionMarksAtOnce) {
    const QString hangul(QChar(0xD55C));
    // One code point, U+1F600, held as two QChars; it must become one question mark, not two.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    Form.show();
    TypeInto("Edit1", QStringLiteral("k") + hangul + QStringLiteral("y"));
    EXPECT_EQ(Text("Edit1"), "k?y");
    TypeInto("Edit2", FromAnsi("青") + hangul + QStringLiteral("b") + emoji + QStringLiteral("c"));
    EXPECT_EQ(Text("Edit2"), "青?b?c");
    PasteInto("Edit2", QStringLiteral("x") + emoji + hangul + QStringLiteral("z"));
    EXPECT_EQ(Text("Edit2"), "青?b?cx??z");
    // Replacing characters must not leave the cursor inside the text, or whatever is typed next
    // would land in the wrong place.
    EXPECT_EQ(Edit("Edit2")->cursorPosition(), Edit("Edit2")->text().size());

    Click("Button1");
    EXPECT_EQ(Text("Edit3"), DES::EncryptStrHex("青?b?cx??z", "k?y"));
    Click("Button2");
    // Comparing the QStrings matters: Text would turn a Korean character still in Edit2 into "?"
    // as well and hide that the field had kept it.
    EXPECT_EQ(Edit("Edit5")->text(), Edit("Edit2")->text());
}

TEST_F(LsFrmEncryptTest, CopyPutsTheCodeLineOnTheClipboardAndSaysSo) {
    Encrypt(kDES, "k", "abc");
    Button("Button3")->click();
    const std::string codeLine = Text("Edit4");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Edit("Edit4")->text());
    // Stops the test when no box was recorded, since the next line takes the first one.
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    const RecordedBox& box = Recorder.Boxes[0];
    EXPECT_EQ(box.Text, "代码\r\n" + codeLine + "\r\n已经复制到剪切板");
    EXPECT_EQ(box.Caption, "消息");
    EXPECT_EQ(box.Type, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(box.Owner, &Form);
}

// Edit3 and Edit4 only show the results; what they display (a long text
// scrolled, a character the field cannot show) is never read back.
TEST_F(LsFrmEncryptTest, DecryptAndCopyUseTheLastResultsNotTheFieldsShowingThem) {
    Encrypt(kDES, "k", "abc");
    const std::string cipher = Text("Edit3");
    const QString codeLine = Edit("Edit4")->text();
    // Other contents are forced into both fields, so a decryption or copy that read them back
    // would give something other than "abc" and the original code line.
    SetText("Edit3", "00");
    SetText("Edit4", "shown");
    Click("Button2");
    EXPECT_EQ(Text("Edit5"), "abc");
    Click("Button3");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), codeLine);
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].Text, "代码\r\n" + ToAnsi(codeLine) + "\r\n已经复制到剪切板");
    EXPECT_EQ(cipher, DES::EncryptStrHex("abc", "k"));
}

TEST_F(LsFrmEncryptTest, CopyWithoutCodeLineDoesNothing) {
    // A known text on the clipboard makes it visible if the button writes anything, even an empty
    // string.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    Button("Button3")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_TRUE(Recorder.Boxes.empty());
}

// The code line is pasted into a Pascal program: read back as Pascal, its
// arguments must be exactly the cipher text and the key, with no literal
// longer than 255 characters and no two-byte character cut between two.
TEST_F(LsFrmEncryptTest, CodeLineReadsBackAsPascalToCipherTextAndKey) {
    // Quotes inside a Pascal literal have to be doubled, and with more than 300 bytes the key also
    // has to be split. Its quotes at both ends test the two rules together.
    const std::string longKey = std::string(3, '\'') + std::string(300, 'k') + "中'";
    // The two leading letters shift the pairs: the Chinese characters take bytes 3-4, 5-6 and so
    // on up to 255-256. A split after exactly 255 bytes would therefore cut one in half.
    std::string chineseKey = "kk";
    for (int i = 0; i < 200; ++i) {
        chineseKey += "中";
    }
    const struct {
        int Method;
        std::string Key;
        std::string Plain;
        std::string Function;
    } cases[] = {
        {kDES, "it's", "abc", "DES.DecryptStrHex"},
        {kAES, "'", "中文", "AES.DecryptString"},
        {kAES, "''", "", "AES.DecryptString"},
        {kBase64, "k", std::string(100, 'b'), "EncdDecd.DecodeString"},
        {kBase64, "k", std::string(57, 'c'), "EncdDecd.DecodeString"},
        {kBase64, "k", std::string(1000, 'd'), "EncdDecd.DecodeString"},
        {kDES, longKey, std::string(200, 'e'), "DES.DecryptStrHex"},
        {kDES, chineseKey, "f", "DES.DecryptStrHex"},
        {kCustom, "77", std::string(300, 'g'), "LsStrEncrypt.Decrypt"},
    };
    for (const auto& c : cases) {
        Encrypt(c.Method, c.Key, c.Plain);
        const std::optional<CodeLine> line = CodeLineReader(Text("Edit4")).Read();
        ASSERT_TRUE(line) << Text("Edit4");
        EXPECT_EQ(line->Function, c.Function);
        std::vector<std::string> values;
        for (const Argument& argument : line->Arguments) {
            values.push_back(argument.Value);
            for (const std::string& run : argument.Runs) {
                EXPECT_LE(run.size(), 255u) << c.Function;
                // Half of a two-byte character does not survive the conversion to Unicode and
                // back, so a cut run comes back changed.
                EXPECT_EQ(ToAnsi(FromAnsi(run)), run) << "a character is cut";
            }
        }
        const std::string cipher = Text("Edit3");
        std::vector<std::string> expected = {cipher};
        // Base64 uses no key, so its code line has the cipher text as its single argument.
        if (c.Method != kBase64) {
            expected.push_back(c.Key);
        }
        EXPECT_EQ(values, expected) << Text("Edit4");
    }
}

TEST_F(LsFrmEncryptTest, Base64CodeLineCarriesTheLineBreaksOutsideTheQuotes) {
    // 57 bytes fill one Base64 line of 76 characters, so 58 is the shortest text that needs a line
    // break.
    const std::string plain(58, 'a');
    Encrypt(kBase64, "k", plain);
    const std::string cipher = EncdDecd::EncodeString(plain);
    const std::size_t lineBreak = cipher.find("\r\n");
    ASSERT_NE(lineBreak, std::string::npos);
    // The line break's two bytes are skipped and stand as #13#10 between two literals, because a
    // Pascal string literal cannot run over the end of a line.
    EXPECT_EQ(Text("Edit4"), "EncdDecd.DecodeString('" + cipher.substr(0, lineBreak) + "'#13#10'" +
                                 cipher.substr(lineBreak + 2) + "');");
}

// Every line the window writes, copied as a user copies it, compiles with
// Free Pascal against the shipped units, no line of it passing 1023 bytes,
// and gives back the plain text. All cases go into one program: fpc takes
// a while to start.
TEST_F(LsFrmEncryptTest, CopiedCodeLinesCompileAndGiveBackThePlainText) {
    std::string mixed;
    while (mixed.size() < 300) {
        mixed += "青岚 it's \"加密\" 1234567890 ";
    }
    // More than 65535 bytes, so a length kept in 16 bits anywhere on the way would show. It runs
    // with just one key for each method to keep the program from growing too large.
    std::string huge;
    while (huge.size() < 70000) {
        huge += "字符串 Hello, world! 'q' ";
    }
    const std::string plains[] = {
        "", "Hello, world!", "青岚字符串加密工具", "it's 'quoted' ''", "line1\r\nline2\r\n", mixed,
    };
    // Short, 7 bytes, Chinese, with a quote, and a number for the custom method.
    const std::string keys[] = {"k", "abc密钥", "密钥", "a'b", "-1234"};
    struct TCase {
        int Method;
        std::string Plain;
        std::string Key;
    };
    std::vector<TCase> cases;
    for (int method : {kDES, kAES, kBase64, kCustom}) {
        for (const std::string& plain : plains) {
            for (const std::string& key : keys) {
                cases.push_back({method, plain, key});
            }
        }
        cases.push_back({method, huge, "k"});
    }

    Form.show();
    std::string statements;
    std::vector<std::string> expected;
    for (const TCase& c : cases) {
        ChooseMethod(c.Method);
        // The previous key may have filled the field, for example the seven bytes of "abc密钥", and
        // typing into a full field is refused.
        ClearField("Edit1");
        TypeInto("Edit1", FromAnsi(c.Key));
        ClearField("Edit2");
        if (!c.Plain.empty()) {
            PasteInto("Edit2", FromAnsi(c.Plain));
        }
        // The plain text must be in the field unchanged, line breaks included, or the compiled
        // program would be compared with a text that was never encrypted.
        ASSERT_EQ(Text("Edit2"), c.Plain);
        Click("Button1");
        Click("Button3");
        const std::string codeLine = ToAnsi(QGuiApplication::clipboard()->text());
        ASSERT_EQ(codeLine, Text("Edit4"));

        std::size_t start = 0;
        // Starting end at 0 merely lets the loop begin. For "ab\r\ncd" the first pass measures 2 -
        // 0, the next starts at 4, finds no break and measures 6 - 4. The loop then ends before
        // the wrapped value of start is used.
        for (std::size_t end = 0; end != std::string::npos; start = end + 2) {
            end = codeLine.find("\r\n", start);
            EXPECT_LE((end == std::string::npos ? codeLine.size() : end) - start,
                      PascalCodeLine::MaxLineBytes)
                << c.Method << " " << c.Key;
        }
        // The assignment sign stands on a line of its own, so the copied text starts at the
        // beginning of a line and the measured lengths are those the compiler sees.
        statements += "  S :=\r\n" + codeLine + "\r\n  Put(S);\r\n";
        expected.push_back(c.Plain);
    }
    // The program puts out the strings in the order of the statements, so the results must match
    // the plain texts position by position.
    EXPECT_EQ(FreePascal::Run(FreePascal::Program("DES, AES, EncdDecd, LsStrEncrypt", statements)),
              expected);
}

// The window is created with new and never deleted here: closing must do that. No event loop is
// running, so the posted deletion has to be delivered by hand, after which QPointer turns null.
TEST(LsFrmEncryptWindow, ClosingFreesTheWindow) {
    QPointer<TLsFrmEncrypt> form = new TLsFrmEncrypt();
    form->show();
    form->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

// A second window opens further down (and right, where the screen has room)
// instead of on the first; with both closed, the next one opens at the
// designed place again.
TEST(LsFrmEncryptWindow, ASecondWindowDoesNotCoverTheFirst) {
    const QPoint designed(549, 38);
    auto* first = new TLsFrmEncrypt();
    first->show();
    auto* second = new TLsFrmEncrypt();
    second->show();
    EXPECT_EQ(first->pos(), designed);
    EXPECT_GT(second->y(), first->y());
    EXPECT_GE(second->x(), first->x());

    first->close();
    second->close();
    // The closed windows have to be really gone before the next one is made, because its place
    // depends on the windows still existing.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // This window is never shown, so its position must already be set by the constructor.
    EXPECT_EQ(TLsFrmEncrypt().pos(), designed);
}

TEST(LsFrmEncryptWindow, ScreenshotAfterEncryption) {
    TLsFrmEncrypt form;
    form.Edit1->setText(FromAnsi("密钥"));
    form.Edit2->setText(FromAnsi("青岚字符串加密工具 Hello"));
    form.Button1->click();
    form.Button2->click();
    form.show();
    QApplication::processEvents();
    // The name carries the IDE version, so builds for different versions do not overwrite each
    // other's picture.
    const QString file = QStringLiteral("LsFrmEncrypt_%1.png")
                             .arg(QLatin1String(IdeVersions::Of(BuildProfile::kIdeVersion).Option));
    // The test checks just that the picture can be saved; how the window looks is left to the eye.
    EXPECT_TRUE(form.grab().save(file, "PNG"));
}

}  // namespace
