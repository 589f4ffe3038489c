/*
 * Checks the conversions between GBK byte strings, QString and UTF-8, and what becomes of
 * characters that do not fit. Narrow literals holding Chinese stand for GBK bytes here, so the
 * tests need a GBK execution character set. Bytes of other encodings are spelled as hex escapes.
 */
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* Name;
    std::string Ansi;
    QString Text;
};

TEST(CodePageTest, ConvertsBetweenGbkAndQt) {
    const Case cases[] = {
        {"ascii", "Ctrl+T", QStringLiteral("Ctrl+T")},
        {"chinese", "青岚工具", QStringLiteral("青岚工具")},
        {"mixed", "D2007 ActiveX Control向导", QStringLiteral("D2007 ActiveX Control向导")},
        {"empty", "", QString()},
        {"zero byte", std::string("a\0b", 3), QString::fromUtf16(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromAnsi(c.Ansi), c.Text) << c.Name;
        EXPECT_EQ(ToAnsi(c.Text), c.Ansi) << c.Name;
        EXPECT_EQ(CodePage::Utf8ToAnsi(CodePage::AnsiToUtf8(c.Ansi)), c.Ansi) << c.Name;
    }
}

TEST(CodePageTest, ACharacterGbkLacksBecomesOneQuestionMark) {
    EXPECT_EQ(ToAnsi(QStringLiteral("a😀b한c")), "a?b?c");
    // The literal is split because a hex escape takes in all hex digits that follow: \x80b would
    // be one escape.
    EXPECT_EQ(CodePage::Utf8ToAnsi("a\xF0\x9F\x98\x80"
                                   "b"),
              "a?b");
}

TEST(CodePageTest, BrokenInputCostsOneCharacterEach) {
    EXPECT_EQ(CodePage::Utf8ToAnsi("a\xE4\xB8"
                                   "b"),
              "a?b");
    EXPECT_EQ(FromAnsi(std::string("a\xFF") + "b"), QStringLiteral("a?b"));
}

TEST(CodePageTest, LongTextsConvertWhole) {
    std::string ansi;
    QString text;
    for (int i = 0; i < 50000; ++i) {
        // Three GBK bytes and two UTF-16 units a round, so 150,000 bytes stand against 100,000
        // units.
        ansi += "中a";
        text += QStringLiteral("中a");
    }
    EXPECT_EQ(FromAnsi(ansi), text);
    EXPECT_EQ(ToAnsi(text), ansi);
}

TEST(CodePageTest, NamedCharacterSetsConvertIntoGbk) {
    EXPECT_EQ(CodePage::CharsetToAnsi("UTF8", "\xE4\xB8\xAD"), "中");
    // GBK has é but not ß, so the last byte alone turns into a question mark.
    EXPECT_EQ(CodePage::CharsetToAnsi("latin1", "caf\xE9\xDF"), "café?");
    EXPECT_EQ(CodePage::CharsetToAnsi("Big5", "\xA4\xA4\xFF"), "中?");
    EXPECT_EQ(CodePage::CharsetToAnsi("x-no-such-set", "abc"), std::nullopt);
}

}  // namespace
