/*
 * Checks the text helpers: reading integers, trimming, formatting and splitting file names.
 * StrToIntDef answers a refusal with the caller's fallback, TryStrToInt with false and an
 * unchanged variable, and both tables expect the same syntax. Several cases carry bytes from 0x80
 * up, which have to pass through the string helpers unchanged.
 */
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

// No accepted text in the tables yields -7, so a refusal cannot be mistaken for a parsed number.
constexpr std::int32_t Fallback = -7;

TEST(StrToIntDef, ReadsDecimalAndDollarHexWithin32BitsElseTheFallback) {
    // Decimal text must fit the signed range, but dollar hex may fill all 32 bits and is then read
    // as two's complement: $80000000 is INT32_MIN, while $100000000 needs a 33rd bit and is
    // refused. Leading spaces are skipped; a leading tab or a trailing space is not.
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"1234", 1234},
        {"+7", 7},
        {"0", 0},
        {"-1", -1},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$FF", 255},
        {"$fF", 255},
        {"-$1", -1},
        {"+$10", 16},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"", Fallback},
        {"abc", Fallback},
        {"12x", Fallback},
        {"5 ", Fallback},
        {" 5", 5},
        {"   -$1", -1},
        {" ", Fallback},
        {"\t5", Fallback},
        {"- 5", Fallback},
        {"0x10", Fallback},
        {"1e3", Fallback},
        {"$", Fallback},
        {"-", Fallback},
        {"+", Fallback},
        {"--1", Fallback},
        {"+-1", Fallback},
        {"$-1", Fallback},
        {"$$1", Fallback},
        {"2147483648", Fallback},
        {"-2147483649", Fallback},
        {"$100000000", Fallback},
        {"99999999999999999999999", Fallback},
        {"\xD6\xD0\xCE\xC4", Fallback},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SysUtils::StrToIntDef(c.text, Fallback), c.value) << '"' << c.text << '"';
    }
}

// Zero and every other value are told apart from a refusal, which keeps
// the caller's value untouched.
TEST(TryStrToInt, SaysWhetherTheTextIsANumberAndKeepsTheValueWhenNot) {
    // The case "4321" parses to this same number, so there the returned flag alone tells success
    // from refusal.
    constexpr std::int32_t Untouched = 4321;
    const struct {
        const char* text;
        bool ok;
        std::int32_t value;
    } cases[] = {
        {"0", true, 0},
        {"-0", true, 0},
        {"$0", true, 0},
        {" 12", true, 12},
        {"-2147483648", true, INT32_MIN},
        {"$FFFFFFFF", true, -1},
        {"4321", true, 4321},
        {"", false, Untouched},
        {"1.5", false, Untouched},
        {"12 ", false, Untouched},
        {"2147483648", false, Untouched},
        {"$", false, Untouched},
    };
    for (const auto& c : cases) {
        std::int32_t value = Untouched;
        EXPECT_EQ(SysUtils::TryStrToInt(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

TEST(StrToIntDef, AnEmbeddedNulIsNotTheEnd) {
    // The explicit length keeps the NUL inside the string. The literal is split because "\03"
    // would be read as a single octal escape.
    EXPECT_EQ(SysUtils::StrToIntDef(std::string("12\0"
                                                "3",
                                                4),
                                    Fallback),
              Fallback);
}

// What goes is 0x20 and below, NUL included. Bytes such as 0xE0 and 0xA1 must stay, though they
// are negative where char is signed and would pass a plain signed comparison with the space.
TEST(Trim, DropsBlanksAndControlCharactersAtBothEndsOnly) {
    const struct {
        std::string text;
        std::string trimmed;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"\t\r\n", ""},
        {"a", "a"},
        {"  a b  ", "a b"},
        {"\x01x\x1F", "x"},
        {" /opt/\xC7\xE0 ", "/opt/\xC7\xE0"},
        {"\xA1\xA1", "\xA1\xA1"},
        {std::string("\0x\x1f", 3), "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SysUtils::Trim(c.text), c.trimmed) << '"' << c.text << '"';
    }
}

TEST(Format, FormatsAnyLengthAndKeepsBytes) {
    EXPECT_EQ(SysUtils::Format("%s=%d", "\xC7\xE0", 42), "\xC7\xE0=42");
    EXPECT_EQ(SysUtils::Format("%s", ""), "");
    // Long enough to overrun a small fixed buffer, so the result's length has to follow the text.
    const std::string tail(5000, 'x');
    EXPECT_EQ(SysUtils::Format("<%s>", tail.c_str()), "<" + tail + ">");
}

}  // namespace

// The path keeps its slash and the extension its dot, so path plus name gives back the input. A
// dot in a folder does not count: "/opt.d/readme" has no extension, whereas ".profile" is one
// entirely.
TEST(ExtractFileParts, SplitAtTheLastSlashAndTheNamesLastDot) {
    const struct {
        std::string fileName;
        std::string path;
        std::string name;
        std::string ext;
    } cases[] = {
        {"", "", "", ""},
        {"/opt/tool.sh", "/opt/", "tool.sh", ".sh"},
        {"/opt/a.tar.gz", "/opt/", "a.tar.gz", ".gz"},
        {"/opt.d/readme", "/opt.d/", "readme", ""},
        {"/opt/", "/opt/", "", ""},
        {"/home/.profile", "/home/", ".profile", ".profile"},
        {"name.", "", "name.", "."},
        {"/\xC7\xE0 \xB9\xA4/\xC7\xE0.pas", "/\xC7\xE0 \xB9\xA4/", "\xC7\xE0.pas", ".pas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        EXPECT_EQ(SysUtils::ExtractFilePath(c.fileName), c.path);
        EXPECT_EQ(SysUtils::ExtractFileName(c.fileName), c.name);
        EXPECT_EQ(SysUtils::ExtractFileExt(c.fileName), c.ext);
    }
}
