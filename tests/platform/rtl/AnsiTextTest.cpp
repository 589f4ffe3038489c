#include "platform/rtl/AnsiText.h"

#include <gtest/gtest.h>

namespace {

// "癆" is B0 41 and "癮" B0 61 in GBK: their trail bytes are "A" and "a".
TEST(AnsiText, LowerAsciiFoldsLettersButNotTrailBytes) {
    const struct {
        std::string text;
        std::string lower;
    } cases[] = {
        {"", ""},
        {"ABC xyz 123 /._-", "abc xyz 123 /._-"},
        {"C:/Program Files/TOOL.EXE", "c:/program files/tool.exe"},
        {"癆", "癆"},
        {"/OPT/癆Z/癮A.EXE", "/opt/癆z/癮a.exe"},
        // A lead byte at the end has no trail byte to protect.
        {std::string("A\xB0"), std::string("a\xB0")},
        {std::string("\xB0"
                     "A"
                     "\xB0"),
         std::string("\xB0"
                     "A"
                     "\xB0")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiText::LowerAscii(c.text), c.lower) << c.text;
    }
    EXPECT_NE(AnsiText::LowerAscii("癆"), AnsiText::LowerAscii("癮"));
}

TEST(AnsiText, CharSizeCountsTheTrailByteWithItsLead) {
    const std::string text = "a中b";
    EXPECT_EQ(AnsiText::CharSize(text, 0), 1u);
    EXPECT_EQ(AnsiText::CharSize(text, 1), 2u);
    EXPECT_EQ(AnsiText::CharSize(text, 3), 1u);
    EXPECT_EQ(AnsiText::CharSize(std::string("\x81"), 0), 1u);
}

}  // namespace
