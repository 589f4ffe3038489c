/*
 * Checks the text form of a registry tree in both directions: formatting a tree to the bytes of a
 * .reg file and parsing such bytes back. Expected files are spelled either as UTF-8 with LF,
 * compared after the output has been converted, or as exact UTF-16LE bytes where the encoding
 * itself matters. Most round trips go through a parsed tree and format it again, so that a loss on
 * either side shows as a difference. The malformed inputs check that an error names the source,
 * the line and the reason.
 */
#include "platform/winapi/RegText.h"

#include <gtest/gtest.h>

#include "platform/rtl/SysUtils.h"

namespace {

constexpr const char* Header = "Windows Registry Editor Version 5.00\n\n";

// A hive as a hand edit may have it: UTF-8, LF.
std::string Hive(const std::string& body) {
    return Header + body;
}

// The written file's text, with LF where it has CR LF.
std::string Written(const RegHive::Key& root) {
    // Format gives UTF-16LE with a byte-order mark; the conversion lets the expected text be
    // written as plain UTF-8 literals.
    std::string text = RegText::Utf8Text(RegText::Format(root));
    // After the erase `crlf` is the index of the LF, so the search goes on from there. A CR
    // without an LF after it stays and would show up in the comparison.
    for (auto crlf = text.find("\r\n"); crlf != std::string::npos; crlf = text.find("\r\n", crlf)) {
        text.erase(crlf, 1);
    }
    return text;
}

// UTF-16LE bytes with a byte-order mark, encoded by the compiler.
std::string Utf16File(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        // Low byte first: U+4E2D becomes 2D 4E. Characters beyond U+FFFF arrive as two units
        // already, so they need no case of their own.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Software, Delphi and 7.0 hold no values but still get sections, each closed by a blank line.
// Delphi comes before BDS because it was created first; sorting would swap them. The default
// value, whose name is empty, is written as @ and stands in Borland's own section ahead of the
// subkeys, although it was set last.
TEST(RegTextTest, WritesEveryKeyAsASectionInCreationOrder) {
    RegHive::Key root;
    root.Create({"Software", "Borland", "Delphi", "7.0", "Experts"});
    root.Create({"Software", "Borland", "BDS", "5.0"});
    root.Find({"Software", "Borland", "Delphi", "7.0", "Experts"})
        ->SetString("LsIDETools_7", "/opt/ls/LsIDETools_7.so");
    root.Find({"Software", "Borland"})->SetString("", "default");

    EXPECT_EQ(Written(root), Hive("[HKEY_CURRENT_USER\\Software]\n\n"
                                  "[HKEY_CURRENT_USER\\Software\\Borland]\n"
                                  "@=\"default\"\n\n"
                                  "[HKEY_CURRENT_USER\\Software\\Borland\\Delphi]\n\n"
                                  "[HKEY_CURRENT_USER\\Software\\Borland\\Delphi\\7.0]\n\n"
                                  "[HKEY_CURRENT_USER\\Software\\Borland\\Delphi\\7.0\\Experts]\n"
                                  "\"LsIDETools_7\"=\"/opt/ls/LsIDETools_7.so\"\n\n"
                                  "[HKEY_CURRENT_USER\\Software\\Borland\\BDS]\n\n"
                                  "[HKEY_CURRENT_USER\\Software\\Borland\\BDS\\5.0]\n\n"));
}

// A root without values gets no section of its own, and a file with nothing after the header
// parses to an empty tree, not to an error.
TEST(RegTextTest, EmptyHiveIsTheHeaderAlone) {
    EXPECT_EQ(RegText::Format(RegHive::Key{}),
              Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n"));
    EXPECT_EQ(Written(RegText::Parse(Header, "h")), Header);
}

TEST(RegTextTest, EscapesLikeRegedit) {
    RegHive::Key root;
    root.Create({"K"});
    RegHive::Key& key = *root.Find({"K"});
    // Both name and data end in a backslash. Written singly, it would turn the closing quote after
    // it into an escaped one, and the string would run on.
    key.SetString("C:\\dir\\", "say \"hi\" to C:\\");
    // A line break cannot stand inside quotes, so the string goes out as hex(1): UTF-16LE units
    // with a closing NUL. U+4E2D is 2d,4e there, and the last 00,00 is the terminator, which is
    // not part of the data read back.
    key.SetString("multi", "a\r\n\xE4\xB8\xAD");  // CR LF and U+4E2D

    const std::string text = RegText::Format(root);
    EXPECT_EQ(Written(root), Hive("[HKEY_CURRENT_USER\\K]\n"
                                  "\"C:\\\\dir\\\\\"=\"say \\\"hi\\\" to C:\\\\\"\n"
                                  "\"multi\"=hex(1):61,00,0d,00,0a,00,2d,4e,00,00\n\n"));
    const RegHive::Key back = RegText::Parse(text, "h");
    EXPECT_EQ(back.Find({"K"})->FindValue("C:\\dir\\")->Data, "say \"hi\" to C:\\");
    EXPECT_EQ(back.Find({"K"})->FindValue("multi")->Data, "a\r\n\xE4\xB8\xAD");
}

TEST(RegTextTest, StringsWithLineBreaksKeepBytesThatAreNotUtf8) {
    // A NUL or line break sends each of these through UTF-16, where bytes that are not UTF-8 have
    // no character of their own. The first has a NUL between two such bytes, hence the explicit
    // length. The second has lead bytes without their continuation bytes. The third is the three
    // bytes of U+4E2D with an LF before the last, which must not be joined again. The fourth sets
    // an encoded lone surrogate, U+D800, beside U+1F600, a real surrogate pair in UTF-16.
    const std::string data[] = {
        std::string("\xFF\0\xFE", 3),
        "\xD6\xD0\r\n\xCE\xC4",
        "\xE4\xB8\n\xAD",
        "\xED\xA0\x80\n\xF0\x9F\x98\x80",
    };
    RegHive::Key root;
    root.Create({"K"});
    for (const std::string& value : data) {
        root.Find({"K"})->SetString("v", value);
        const std::string text = RegText::Format(root);
        const RegHive::Key back = RegText::Parse(text, "h");
        EXPECT_EQ(back.Find({"K"})->FindValue("v")->Data, value);
        // Formatting what was read must give the same text, so rewriting a hive does not change it
        // bit by bit.
        EXPECT_EQ(RegText::Format(back), text);
    }
}

// Keys as deep as Windows allows are kept; one level more is refused where
// it starts, before anything of it is built.
TEST(RegTextTest, KeysNestAtMost512Deep) {
    // The limit counts the keys below HKEY_CURRENT_USER, not the root itself: 512 times \k is
    // still accepted.
    std::string path = "[HKEY_CURRENT_USER";
    for (std::size_t level = 0; level < RegHive::MaxDepth; ++level) {
        path += "\\k";
    }
    const std::string deepest = Hive(path + "]\n\"v\"=\"d\"\n\n");
    RegHive::KeyPath keyPath(RegHive::MaxDepth, "k");
    const RegHive::Key root = RegText::Parse(deepest, "h");
    EXPECT_EQ(root.Find(keyPath)->FindValue("v")->Data, "d");
    EXPECT_EQ(RegText::Parse(RegText::Format(root), "h").Find(keyPath)->FindValue("v")->Data, "d");

    for (const std::size_t levels : {RegHive::MaxDepth + 1, std::size_t{50000}}) {
        std::string tooDeep = "[HKEY_CURRENT_USER";
        for (std::size_t level = 0; level < levels; ++level) {
            tooDeep += "\\k";
        }
        try {
            RegText::Parse(Hive("[HKEY_CURRENT_USER\\K]\n" + tooDeep + "]\n"), "h");
            // ADD_FAILURE lets the loop go on to the next depth, where FAIL would leave the test.
            ADD_FAILURE() << levels << " levels parsed";
        } catch (const ERegistryException& error) {
            EXPECT_EQ(error.Message(),
                      "Registry file 'h' is malformed at line 4: keys nested "
                      "deeper than 512 levels");
        }
    }
}

TEST(RegTextTest, ReadsAHandEditedUtf8File) {
    // Mixes what a hand edit may bring: a UTF-8 byte-order mark, a comment, no blank lines between
    // sections, hex data continued on an indented line, and a parent key that comes after its
    // child in another letter case.
    const std::string exported =
        "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
        "\r\n"
        "; written by hand\r\n"
        "[HKEY_CURRENT_USER\\Software\\Deep\\Key]\r\n"
        "\"Text\"=\"v\"\r\n"
        "\"Number\"=dword:0000002A\r\n"
        "\"Binary\"=hex:01,02,\\\r\n"
        "  03\r\n"
        "\"Wide\"=hex(1):41,00,42,00,00,00\r\n"
        "\"Expand\"=hex(2):25,00,00,00\r\n"
        "[hkey_current_user\\software]\r\n"
        "@=\"root default\"\r\n";

    const RegHive::Key root = RegText::Parse(exported, "h");

    // Parents without a section of their own exist; the section names merge.
    EXPECT_EQ(Written(root), Hive("[HKEY_CURRENT_USER\\Software]\n"
                                  "@=\"root default\"\n\n"
                                  "[HKEY_CURRENT_USER\\Software\\Deep]\n\n"
                                  "[HKEY_CURRENT_USER\\Software\\Deep\\Key]\n"
                                  "\"Text\"=\"v\"\n"
                                  "\"Number\"=dword:0000002A\n"
                                  "\"Binary\"=hex:01,02,03\n"
                                  "\"Wide\"=\"AB\"\n"
                                  "\"Expand\"=hex(2):25,00,00,00\n\n"));
    EXPECT_FALSE(root.Find({"Software", "Deep", "Key"})->FindValue("Number")->IsString);
}

// A file as regedit exports it: UTF-16LE with a byte-order mark, CR LF,
// long hex data broken after the comma that reaches column 77 (ShellState
// keeps 20 bytes on its first line, as in Windows' own exports). What we
// write of the same keys is that file, byte for byte.
TEST(RegTextTest, ReadsAndWritesTheFileRegeditExports) {
    // The comma that breaks a line may fall on column 77 or just past it. "ShellState"=hex: takes
    // 17 columns and each byte with its comma 3, so 20 bytes end on 17 + 60 = 77. "Lines"=hex(1):
    // takes 15, where 20 bytes reach only 75 and the 21st ends on 78.
    const std::string exported = Utf16File(
        u"Windows Registry Editor Version 5.00\r\n"
        u"\r\n"
        u"[HKEY_CURRENT_USER\\Software]\r\n"
        u"\r\n"
        u"[HKEY_CURRENT_USER\\Software\\青岚]\r\n"
        u"@=\"默认\"\r\n"
        u"\"路径\"=\"C:\\\\Program Files\\\\青岚\\\\LsIDETools.dll\"\r\n"
        u"\"ShellState\"=hex:24,00,00,00,34,28,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\\\r\n"
        u"  01,00,00,00,13,00,00,00,00,00,00,00,62,00,00,00\r\n"
        u"\"Count\"=dword:0000002a\r\n"
        u"\"Lines\"=hex(1):2c,7b,00,4e,4c,88,0d,00,0a,00,2c,7b,8c,4e,4c,88,0d,00,0a,00,2c,\\\r\n"
        u"  7b,09,4e,4c,88,00,00\r\n"
        u"\"Expand\"=hex(2):25,00,50,00,41,00,54,00,48,00,25,00,00,00\r\n"
        u"\r\n");

    const RegHive::Key root = RegText::Parse(exported, "h");
    const RegHive::Key* key = root.Find({"Software", "\xE9\x9D\x92\xE5\xB2\x9A"});
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->FindValue("")->Data, "\xE9\xBB\x98\xE8\xAE\xA4");
    EXPECT_EQ(key->FindValue("\xE8\xB7\xAF\xE5\xBE\x84")->Data,
              "C:\\Program Files\\\xE9\x9D\x92\xE5\xB2\x9A\\LsIDETools.dll");
    // In memory the data is one unbroken run; the line breaks are made anew when it is formatted.
    EXPECT_EQ(key->FindValue("ShellState")->Data,
              "hex:24,00,00,00,34,28,00,00,00,00,00,00,00,00,00,00,00,00,00,00,01,00,00,00,13,00,"
              "00,00,00,00,00,00,62,00,00,00");
    EXPECT_EQ(key->FindValue("Lines")->Data,
              "\xE7\xAC\xAC\xE4\xB8\x80\xE8\xA1\x8C\r\n\xE7\xAC\xAC\xE4\xBA\x8C\xE8\xA1\x8C\r\n"
              "\xE7\xAC\xAC\xE4\xB8\x89\xE8\xA1\x8C");
    EXPECT_EQ(RegText::Format(root), exported);
}

// regedit's reading is ours as well: what we write, it reads, and the other
// way round, through any number of rewrites.
TEST(RegTextTest, EachFormReadsAsTheOther) {
    // The same key and value in the hand-edited form and in regedit's. Either one, once parsed,
    // must format to the same UTF-16 bytes.
    const std::string utf8 = Hive("[HKEY_CURRENT_USER\\K]\n\"\xE4\xB8\xAD\"=\"\xE6\x96\x87\"\n\n");
    const std::string utf16 = RegText::Format(RegText::Parse(utf8, "h"));
    EXPECT_EQ(utf16, Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n"
                               u"[HKEY_CURRENT_USER\\K]\r\n\"中\"=\"文\"\r\n\r\n"));
    EXPECT_EQ(RegText::Format(RegText::Parse(utf16, "h")), utf16);
    EXPECT_EQ(Written(RegText::Parse(utf16, "h")), utf8);
}

// Wine's regedit exports line breaks and NUL in strings as escapes; they are
// read as the characters and written as Windows' regedit reads them.
TEST(RegTextTest, ReadsWinesEscapes) {
    const RegHive::Key root =
        RegText::Parse(Hive("[HKEY_CURRENT_USER\\K]\n\"v\"=\"a\\r\\nb\\0c\\\\\"\n"), "h");
    // Seven characters: a, CR, LF, b, NUL, c and one backslash. The explicit length keeps the
    // literal from ending at the NUL.
    EXPECT_EQ(root.Find({"K"})->FindValue("v")->Data, std::string("a\r\nb\0c\\", 7));
    // The NUL inside the string and the terminator are both 00,00; only the last one is dropped on
    // reading.
    EXPECT_EQ(Written(root),
              Hive("[HKEY_CURRENT_USER\\K]\n"
                   "\"v\"=hex(1):61,00,0d,00,0a,00,62,00,00,00,63,00,5c,00,00,00\n\n"));
}

TEST(RegTextTest, Utf16EndingInHalfACharacterIsMalformed) {
    std::string text =
        Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER]");
    text += 'x';
    try {
        RegText::Parse(text, "h");
        FAIL() << "parsed";
    } catch (const ERegistryException& error) {
        EXPECT_EQ(error.Message(),
                  "Registry file 'h' is malformed at line 3: UTF-16 text that ends in half a "
                  "character");
    }
}

// Text is the whole file, Line counts from 1, and Reason must match the end of the error message
// exactly. Name becomes part of the test's name.
struct Malformed {
    const char* Name;
    const char* Text;
    int Line;
    const char* Reason;
};

class RegTextMalformedTest : public testing::TestWithParam<Malformed> {};

// In UTF-8 and, the same text, in UTF-16LE.
TEST_P(RegTextMalformedTest, ReportsSourceAndLine) {
    const std::string ascii = GetParam().Text;
    for (const std::string& file : {ascii, Utf16File(std::u16string(ascii.begin(), ascii.end()))}) {
        try {
            RegText::Parse(file, "/home/u/HKCU.reg");
            ADD_FAILURE() << "parsed: " << GetParam().Text;
        } catch (const ERegistryException& error) {
            EXPECT_EQ(
                error.Message(),
                SysUtils::Format("Registry file '/home/u/HKCU.reg' is malformed at line %d: %s",
                                 GetParam().Line, GetParam().Reason));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegTextMalformedTest,
    testing::Values(
        Malformed{"Empty", "", 1, "expected \"Windows Registry Editor Version 5.00\""},
        Malformed{"Regedit4Header", "REGEDIT4\n\n", 1,
                  "expected \"Windows Registry Editor Version 5.00\""},
        Malformed{"ValueBeforeFirstKey", "Windows Registry Editor Version 5.00\n\n\"a\"=\"b\"\n", 3,
                  "a value before the first key"},
        Malformed{"KeyUnderLocalMachine",
                  "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software]\n", 3,
                  "the key is not under HKEY_CURRENT_USER"},
        Malformed{"KeyUnderCurrentUsers",
                  "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USERS]\n", 3,
                  "the key is not under HKEY_CURRENT_USER"},
        Malformed{"DeletedKey", "Windows Registry Editor Version 5.00\n\n[-HKEY_CURRENT_USER\\K]\n",
                  3, "the key is not under HKEY_CURRENT_USER"},
        Malformed{"KeyLineWithoutBracket",
                  "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K\n", 3,
                  "a key line must end with ']'"},
        Malformed{"EmptyKeyName",
                  "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\a\\\\b]\n", 3,
                  "empty key name"},
        Malformed{"Noise",
                  "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\nnoise\n", 4,
                  "neither a key nor a value"},
        Malformed{"NoEqualsAfterName",
                  "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n\"a=\"b\"\n", 4,
                  "'=' expected after the value name"},
        Malformed{"MissingClosingQuote",
                  "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n\"a\"=\"b\n", 4,
                  "missing closing quote"},
        Malformed{"SingleBackslash",
                  "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n"
                  "\"a\"=\"C:\\dir\"\n",
                  4, "a backslash in quotes must be doubled"},
        Malformed{"LineBreakInValueName",
                  "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n"
                  "\"a\\nb\"=\"c\"\n",
                  4, "a line break or NUL in a value name"},
        Malformed{"TextAfterClosingQuote",
                  "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n"
                  "\"a\"=\"b\"c\n",
                  4, "text after the closing quote"},
        Malformed{"DashValue",
                  "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n\"a\"=-\n", 4,
                  "unknown value type"},
        Malformed{"UnknownHexType",
                  "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n"
                  "\"a\"=hexx:00\n",
                  4, "unknown value type"},
        Malformed{"ShortDword",
                  "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n"
                  "\"a\"=dword:2a\n",
                  4, "a dword needs 8 hex digits"},
        Malformed{"HexNotBytes",
                  "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n"
                  "\"a\"=hex:0,1\n",
                  4, "hex data must be bytes separated by commas"},
        Malformed{"OddStringBytes",
                  "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n"
                  "\"a\"=hex(1):41,00,42\n",
                  4, "string data must have an even number of bytes"},
        Malformed{"EndsInsideValue",
                  "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n"
                  "\"a\"=hex:00,\\\n",
                  4, "the file ends inside a value"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A value name may be empty, being the default value, and may hold backslashes and quotes, since
// those can be escaped. A line break or NUL is refused, because the hex form serves data only. A
// key name may hold brackets but no backslash, which separates the levels of a path.
TEST(RegTextTest, NamesTheTextFormCannotHold) {
    EXPECT_TRUE(RegText::IsValueName(""));
    EXPECT_TRUE(RegText::IsValueName("a\\b \"c\""));
    EXPECT_FALSE(RegText::IsValueName("a\nb"));
    // Without the length the literal would end at the NUL and test the valid name "a".
    EXPECT_FALSE(RegText::IsValueName(std::string("a\0b", 3)));
    EXPECT_TRUE(RegText::IsKeyName("a]b [c]"));
    EXPECT_FALSE(RegText::IsKeyName(""));
    EXPECT_FALSE(RegText::IsKeyName("a\\b"));
    EXPECT_FALSE(RegText::IsKeyName("a\rb"));
}

}  // namespace
