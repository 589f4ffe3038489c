/*
 * Checks three string rules on their own: escaping text for output, decoding entities, and
 * comparing names. The suites are parameterized, each case pairing its input with the expected
 * result, and CaseName builds the test names from the index and the input. Plain literals are GBK
 * bytes, which matters because the second byte of a GBK character can look like an ASCII letter or
 * sign.
 */
#include "platform/xml/XmlText.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// Serves both directions: Input is raw text for the escape suite and encoded text for the decode
// suites.
struct TextCase {
    std::string Input;
    std::string Expected;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.Input) << " gives " << testing::PrintToString(c.Expected);
}

std::string InputName(const testing::TestParamInfo<TextCase>& info) {
    return CaseName(info.index, info.param.Input);
}

class EscapeTest : public testing::TestWithParam<TextCase> {};

TEST_P(EscapeTest, WritesTheFiveEntitiesAndLeavesOtherBytes) {
    // The result is appended, so text already in the string must survive the call.
    std::string out = "x=";
    XmlText::AppendEscaped(out, GetParam().Input);
    EXPECT_EQ("x=" + GetParam().Expected, out);
}

// An ampersand is escaped even where it already begins an entity: &lt; becomes &amp;lt;, which
// decodes back to the same four characters. Tabs, line breaks and GBK bytes stay raw.
INSTANTIATE_TEST_SUITE_P(Values, EscapeTest,
                         testing::Values(TextCase{"", ""}, TextCase{"plain", "plain"},
                                         TextCase{"a&b", "a&amp;b"},
                                         TextCase{"<>'\"&", "&lt;&gt;&apos;&quot;&amp;"},
                                         TextCase{"&amp;", "&amp;amp;"},
                                         TextCase{"&lt;", "&amp;lt;"},
                                         TextCase{"C:\\工具\\记事本.exe", "C:\\工具\\记事本.exe"},
                                         TextCase{"tab\there\r\nend", "tab\there\r\nend"}),
                         InputName);

class DecodeTest : public testing::TestWithParam<TextCase> {};

TEST_P(DecodeTest, FollowsTheEntityRule) {
    EXPECT_EQ(GetParam().Expected, XmlText::DecodeEntities(GetParam().Input));
}

INSTANTIATE_TEST_SUITE_P(Named, DecodeTest,
                         testing::Values(TextCase{"&amp;&lt;&gt;&apos;&quot;", "&<>'\""},
                                         TextCase{"a&amp;b&quot;c", "a&b\"c"},
                                         // Decoded text is never decoded again.
                                         TextCase{"&amp;lt;", "&lt;"},
                                         TextCase{"&amp;amp;", "&amp;"}),
                         InputName);

// Decimal and hexadecimal numbers are both taken, hexadecimal digits in either case, and leading
// zeros do not matter. A number up to 254 becomes that single byte, so 233 gives 0xE9, while 20013
// is 0x4E2D and becomes the two GBK bytes of 中.
INSTANTIATE_TEST_SUITE_P(Numeric, DecodeTest,
                         testing::Values(TextCase{"&#65;&#x41;&#x4a;&#x4A;", "AAJJ"},
                                         TextCase{"&#0065;", "A"},
                                         TextCase{"&#9;&#10;&#13;", "\t\n\r"},
                                         TextCase{"&#233;&#xfe;&#254;", "\xE9\xFE\xFE"},
                                         TextCase{"&#20013;&#x6587;", "中文"},
                                         TextCase{"路径&#x5DE5;&#20855;.exe", "路径工具.exe"},
                                         // Above 254 GBK decides: a character it lacks is "?".
                                         TextCase{"&#255;", "?"}, TextCase{"&#x1F600;", "?"}),
                         InputName);

// A reference that is not valid stays in the text instead of raising an error or becoming "?".
// That includes zero, the surrogate 0xD800, 1114112, which is one past the last code point
// 0x10FFFF, and a number too long for 64 bits, which must not wrap round to a valid one. Decoding
// goes on after a stray ampersand: && &amp; gives && &.
INSTANTIATE_TEST_SUITE_P(KeptAsWritten, DecodeTest,
                         testing::Values(TextCase{"a & b", "a & b"}, TextCase{"&", "&"},
                                         TextCase{"&amp", "&amp"}, TextCase{"&nbsp;", "&nbsp;"},
                                         TextCase{"&AMP;", "&AMP;"}, TextCase{"&#;&#x;", "&#;&#x;"},
                                         TextCase{"&#X41;", "&#X41;"},
                                         TextCase{"&#65a;&#-65;&#+65;", "&#65a;&#-65;&#+65;"},
                                         TextCase{"&#0;", "&#0;"}, TextCase{"&#xD800;", "&#xD800;"},
                                         TextCase{"&#1114112;&#99999999999999999999;",
                                                  "&#1114112;&#99999999999999999999;"},
                                         TextCase{"&& &amp;", "&& &"},
                                         TextCase{"&;x&amp;", "&;x&"}),
                         InputName);

struct NameCase {
    std::string A;
    std::string B;
    bool Same;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.A) << (c.Same ? " is " : " is not ")
        << testing::PrintToString(c.B);
}

class SameNameTest : public testing::TestWithParam<NameCase> {};

// Each pair is compared in both orders, so the shorter name is tried as the first and as the
// second argument.
TEST_P(SameNameTest, IgnoresAsciiCaseOnly) {
    EXPECT_EQ(GetParam().Same, XmlText::SameName(GetParam().A, GetParam().B));
    EXPECT_EQ(GetParam().Same, XmlText::SameName(GetParam().B, GetParam().A));
}

// [ is 0x5B and { is 0x7B, which differ by 0x20 just as A and a do, so folding that bit without
// checking for a letter would make them equal. ShortCu catches a comparison that stops at the end
// of the shorter name.
INSTANTIATE_TEST_SUITE_P(
    Names, SameNameTest,
    testing::Values(NameCase{"ShortCut", "ShortCut", true}, NameCase{"ShortCut", "shortcut", true},
                    NameCase{"SHORTCUT", "shortCut", true}, NameCase{"ShortCut", "ShortCu", false},
                    NameCase{"ShortCut", "ShortCat", false}, NameCase{"", "", true},
                    NameCase{"名称", "名称", true},
                    // 0xC3 0x41 and 0xC3 0x61 are two GBK characters, not one in two cases.
                    NameCase{"\xC3\x41", "\xC3\x61", false}, NameCase{"[", "{", false}),
    [](const auto& info) { return CaseName(info.index, info.param.A + "_" + info.param.B); });

}  // namespace
