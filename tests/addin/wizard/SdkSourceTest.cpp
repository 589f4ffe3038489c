// The programs the Win32 SDK project wizard generates, byte for byte, each
// compiled by Free Pascal in Delphi mode.

#include "FreePascal.h"

#include "addin/ide/BuildProfile.h"
#include "addin/wizard/SdkSource.h"
#include "platform/winapi/Resources.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

using SdkSource::TWindowSettings;

// With its braces, 57 characters wide, the width the template test demands of each box line.
constexpr const char* kStars = "{*******************************************************}";
constexpr const char* kBlankBoxLine = "{                                                       }";
constexpr int kTemplateLines = 100;
// This and the line numbers below count from 1, as an editor shows them, so code that indexes a
// vector of lines subtracts one.
constexpr int kProgramLine = 10;
constexpr int kClassNameLine = 70;
constexpr int kTitleLine = 82;
constexpr int kPositionLine = 83;
// Puts the position arguments under the first argument of the call above: 4 spaces, 12 characters
// of `MainHwnd := ` and 15 of `CreateWindowEx(` make 31.
const std::string kPositionIndent(31, ' ');

// Lines without their CR LF; the text after the last CR LF is a line too.
std::vector<std::string> SplitCrLf(const std::string& text) {
    // The result holds at least one element: "" gives one empty line, and "a\r\n" gives "a" and
    // "". A lone CR or LF does not split.
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
        lines.push_back(text.substr(at, end - at));
    }
    lines.push_back(text.substr(at));
    return lines;
}

// Line `number`, counted from 1.
std::string Line(const std::string& text, int number) {
    // at() throws when the text has fewer lines, so a text cut short fails the test instead of
    // reading past the end.
    return SplitCrLf(text).at(number - 1);
}

// The title comes before the class name, as in TWindowSettings. The defaults are not blank, so
// tests that are only about numbers don't depend on the rule for blank texts.
TWindowSettings Window(int left, int top, int width, int height, std::string title = "T",
                       std::string className = "C") {
    return {left, top, width, height, std::move(title), std::move(className)};
}

// Fills the library's own template. ApplyDefaults is not called here; the test of blank texts
// calls it on the window itself.
std::string HelloWorld(const TWindowSettings& window, const std::string& project = "Project1") {
    return SdkSource::HelloWorldText(SdkSource::LoadTemplate(), project, window);
}

TEST(SdkSourceTest, EmptyProjectIsTheBoxAndTheSkeletonEndingInEndWithoutLineBreak) {
    // Compared as one string, so the CR LF endings, the padding inside the box and the missing
    // break after `end.` are all fixed.
    const std::string expected =
        "{*******************************************************}\r\n"
        "{                                                       }\r\n"
        "{       空工程模板                                      }\r\n"
        "{       Win32 SDK模板                                   }\r\n"
        "{       版权所有 (C) 青岚                               }\r\n"
        "{                                                       }\r\n"
        "{*******************************************************}\r\n"
        "program Project1;\r\n"
        "uses\r\n"
        "  WIndows,messages;\r\n"
        "\r\n"
        "procedure WinMain(HthisInstance: LongInt);\r\n"
        "begin\r\n"
        "\r\n"
        "end;\r\n"
        "\r\n"
        "begin\r\n"
        "  WinMain(Hinstance);\r\n"
        "end.";
    const std::string text = SdkSource::EmptyProjectText("Project1");
    EXPECT_EQ(text, expected);
    EXPECT_EQ(FreePascal::CompileErrors(text), "");
}

TEST(SdkSourceTest, TemplateIsFoundWithoutRegardToCaseOfNameAndType) {
    // Name and type vary in case independently of each other, so neither may be matched exactly.
    for (const auto& [name, type] : {std::pair{"SDKModule", "txt"}, std::pair{"sdkmodule", "TXT"},
                                     std::pair{"SDKMODULE", "Txt"}}) {
        const auto data = Resources::Find(BuildProfile::kLibraryName, name, type);
        ASSERT_TRUE(data) << name << " " << type;
        // The raw resource stops at `end.`, while the text from LoadTemplate ends in CR LF, as the
        // next test requires.
        EXPECT_TRUE(data->endsWith("end.")) << "no line break after the last line";
    }
    // The type takes part in the lookup: the right name under another type finds nothing.
    EXPECT_FALSE(Resources::Find(BuildProfile::kLibraryName, "SDKModule", "RCDATA"));
}

TEST(SdkSourceTest, TemplateHasHundredLinesSevenPlaceholdersAndBoxesOf57Bytes) {
    const std::string text = SdkSource::LoadTemplate();
    ASSERT_TRUE(text.ends_with("end.\r\n"));
    const std::vector<std::string> lines = SplitCrLf(text.substr(0, text.size() - 2));
    ASSERT_EQ(lines.size(), kTemplateLines);
    // The percent signs and the `%s` directives both number seven, so the template holds no other
    // directive and no literal percent sign. They are one for the program name, one for the class
    // name, one for the title and four for the position.
    EXPECT_EQ(std::count(text.begin(), text.end(), '%'), 7);
    std::size_t placeholders = 0;
    for (std::size_t at = 0; (at = text.find("%s", at)) != std::string::npos; at += 2) {
        ++placeholders;
    }
    EXPECT_EQ(placeholders, 7u);
    // size() counts bytes, not characters, so a box line with Chinese text reaches 57 with fewer
    // characters than a plain one.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(lines[i].size(), 57u) << "line " << i + 1;
        EXPECT_EQ(lines[i].front(), '{');
        EXPECT_EQ(lines[i].back(), '}');
    }
    EXPECT_EQ(lines[0], kStars);
    EXPECT_EQ(lines[8], kStars);
    for (int blank : {1, 3, 5, 7}) {
        EXPECT_EQ(lines[blank], kBlankBoxLine);
    }
    EXPECT_EQ(lines[kProgramLine - 1], "program %s;");
    EXPECT_EQ(lines[kClassNameLine - 1], "  WndClass.lpszClassName := '%s';//指定类名");
    EXPECT_EQ(lines[kTitleLine - 1],
              "    MainHwnd := CreateWindowEx(0,WndClass.lpszClassName,'%s',WS_OVERLAPPEDWINDOW,");
    EXPECT_EQ(lines[kPositionLine - 1], kPositionIndent + "%s,%s,%s,%s,0,0,hTHisInstance,nil);");
    const std::vector<std::string> last(lines.end() - 4, lines.end());
    EXPECT_EQ(last, (std::vector<std::string>{"", "begin", "  WinMain(Hinstance);", "end."}));
}

// Only the seven placeholders change; every other line is the template's.
TEST(SdkSourceTest, HelloWorldWithTheDialogsDefaultsFillsThePlaceholdersInOrder) {
    const std::string text = HelloWorld(Window(100, 100, 600, 400, "Title", "Class"));
    ASSERT_TRUE(text.ends_with("end.\r\n"));
    std::vector<std::string> lines = SplitCrLf(text);
    // Here the final CR LF is left on, so splitting gives the 100 lines and an empty one after
    // them.
    ASSERT_EQ(lines.size(), kTemplateLines + 1);
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[kProgramLine - 1], "program Project1;");
    EXPECT_EQ(lines[kClassNameLine - 1], "  WndClass.lpszClassName := 'Class';//指定类名");
    EXPECT_EQ(
        lines[kTitleLine - 1],
        "    MainHwnd := CreateWindowEx(0,WndClass.lpszClassName,'Title',WS_OVERLAPPEDWINDOW,");
    EXPECT_EQ(lines[kPositionLine - 1],
              kPositionIndent + "100,100,600,400,0,0,hTHisInstance,nil);");

    // The template gets the four filled lines copied in, and one comparison then covers the
    // remaining 97 of the 101 elements. A placeholder filled on a wrong line, or any other altered
    // byte, shows up here.
    std::vector<std::string> templateLines = SplitCrLf(SdkSource::LoadTemplate());
    for (int changed : {kProgramLine, kClassNameLine, kTitleLine, kPositionLine}) {
        templateLines[changed - 1] = lines[changed - 1];
    }
    EXPECT_EQ(lines, templateLines);
    EXPECT_EQ(FreePascal::CompileErrors(text), "");
}

// What counts is that the four numbers are equal, not which number it is: 50,50,50,50 becomes
// CW_USEDEFAULT four times, while 50,50,50,51 is written as given.
TEST(SdkSourceTest, FourEqualNumbersLeaveThePlaceToWindows) {
    const std::string useDefault =
        "CW_USEDEFAULT,CW_USEDEFAULT,CW_USEDEFAULT,CW_USEDEFAULT,0,0,hTHisInstance,nil);";
    // Cases that differ in a single number guard against comparing only some of the four. The
    // smallest int is spelled -2147483647 - 1 because 2147483648 does not fit an int before the
    // minus is applied.
    const struct {
        TWindowSettings Window;
        std::string Positions;
    } cases[] = {
        {Window(0, 0, 0, 0), useDefault},
        {Window(50, 50, 50, 50), useDefault},
        {Window(-3, -3, -3, -3), useDefault},
        {Window(50, 50, 50, 51), "50,50,50,51,0,0,hTHisInstance,nil);"},
        {Window(1, 2, 3, 4), "1,2,3,4,0,0,hTHisInstance,nil);"},
        {Window(7, 7, 8, 7), "7,7,8,7,0,0,hTHisInstance,nil);"},
        {Window(-20, 0, 600, -1), "-20,0,600,-1,0,0,hTHisInstance,nil);"},
        {Window(-2147483647 - 1, 2147483647, 0, 0),
         "-2147483648,2147483647,0,0,0,0,hTHisInstance,nil);"},
    };
    for (const auto& c : cases) {
        const std::string text = HelloWorld(c.Window);
        EXPECT_EQ(Line(text, kPositionLine), kPositionIndent + c.Positions) << c.Positions;
        // Negative and extreme numbers must also be accepted by the compiler as arguments of
        // CreateWindowEx.
        EXPECT_EQ(FreePascal::CompileErrors(text), "") << c.Positions;
    }
}

// Blank means empty or made of white space only, with tab, CR and LF included. A text with
// anything else in it keeps its outer spaces: " a " is not trimmed.
TEST(SdkSourceTest, BlankTitleAndClassNameGetTheirDefaultsOthersStayAsTyped) {
    const struct {
        std::string Typed;
        std::string Title;
        std::string ClassName;
    } cases[] = {
        {"", "测试窗口标题", "LsWindow"},        {"   ", "测试窗口标题", "LsWindow"},
        {"\t \r\n", "测试窗口标题", "LsWindow"}, {" a ", " a ", " a "},
        {"中文 标题", "中文 标题", "中文 标题"},
    };
    for (const auto& c : cases) {
        // Both fields get the same text, so the two different defaults show that each field
        // receives its own.
        TWindowSettings window = Window(1, 2, 3, 4, c.Typed, c.Typed);
        SdkSource::ApplyDefaults(window);
        EXPECT_EQ(window.Title, c.Title) << c.Typed;
        EXPECT_EQ(window.ClassName, c.ClassName) << c.Typed;
    }
}

// Besides quotes, the cases hold percent signs: a typed "%s" or "100%" has to arrive unchanged, so
// inserted text must not be formatted a second time.
TEST(SdkSourceTest, TitleAndClassNameAreLiteralContentsWithQuotesDoubled) {
    const struct {
        std::string Typed;
        std::string Contents;
    } cases[] = {
        {"It's", "It''s"},        {"''", "''''"},   {" a b ", " a b "},
        {"中文窗口", "中文窗口"}, {"100%", "100%"}, {"%s", "%s"},
    };
    for (const auto& c : cases) {
        const std::string text = HelloWorld(Window(1, 2, 3, 4, c.Typed, c.Typed));
        EXPECT_EQ(Line(text, kClassNameLine),
                  "  WndClass.lpszClassName := '" + c.Contents + "';//指定类名")
            << c.Typed;
        EXPECT_EQ(Line(text, kTitleLine),
                  "    MainHwnd := CreateWindowEx(0,WndClass.lpszClassName,'" + c.Contents +
                      "',WS_OVERLAPPEDWINDOW,")
            << c.Typed;
        EXPECT_EQ(FreePascal::CompileErrors(text), "") << c.Typed;
    }
    // The same program with the quote as typed is what the doubling mends.
    std::string unmended = HelloWorld(Window(1, 2, 3, 4, "T", "It's"));
    // The title is "T", so the first match is in the class name. With a single quote the literal
    // ends after `It` and the rest is no valid Pascal. This also shows that CompileErrors does
    // report a broken program, which gives its empty results elsewhere their meaning.
    unmended.replace(unmended.find("It''s"), 5, "It's");
    EXPECT_NE(FreePascal::CompileErrors(unmended), "");
}

// The value of a Pascal string expression 'a'+'b'..., each literal's length
// in characters ('' counts one) appended to `lengths`.
std::string ExpressionValue(const std::string& expression, std::vector<std::size_t>& lengths) {
    // A scan by bytes is enough: the second byte of a GBK character is 0x40 or above, so it can't
    // be mistaken for a quote, 0x27. Lengths are therefore in bytes, two for a Chinese character.
    std::string value;
    bool inside = false;
    std::size_t length = 0;
    for (std::size_t at = 0; at < expression.size(); ++at) {
        const char c = expression[at];
        // Text between literals, such as `+`, spaces and line breaks, is skipped.
        if (c != '\'') {
            if (inside) {
                value += c;
                ++length;
            }
            continue;
        }
        // Two quotes in a row inside a literal stand for one, and the extra step in `at` passes
        // over the second. 'It''s' gives It's with length 4.
        if (inside && at + 1 < expression.size() && expression[at + 1] == '\'') {
            value += c;
            ++length;
            ++at;
        } else if (inside) {
            // Only a closing quote records a length, so a literal that is never closed does not
            // appear in `lengths`.
            lengths.push_back(length);
            inside = false;
        } else {
            inside = true;
            length = 0;
        }
    }
    return value;
}

// Delphi 7 and 2007 refuse a literal of more than 255 characters (E2056)
// and a line of more than 1,023 bytes: a long title or class name becomes
// literals joined by '+', and the window still gets the whole text.
TEST(SdkSourceTest, LongTitleAndClassNameAreSplitIntoLiteralsTheCompilersTake) {
    // At two bytes for a Chinese character, the first quote is byte 255, right at the limit. The
    // run of 300 quotes covers bytes 260 to 559, so a second full literal would end at 510 inside
    // it, where a split must not part a doubled quote.
    const std::string title =
        std::string(250, 'x') + "中文'标题" + std::string(300, '\'') + std::string(200, 'y') + "窗";
    // The first Chinese character takes bytes 255 and 256, so a split strictly at 255 bytes would
    // cut it in half.
    const std::string className = std::string(254, 'c') + "类名";
    const std::string text = HelloWorld(Window(1, 2, 3, 4, title, className));
    for (const std::string& line : SplitCrLf(text)) {
        EXPECT_LE(line.size(), 1023u);
    }
    // Returns what stands after the first `before` up to the next `after`, across line breaks,
    // since a long expression may run over several lines.
    const auto between = [&text](const std::string& before, const std::string& after) {
        const std::size_t start = text.find(before) + before.size();
        return text.substr(start, text.find(after, start) - start);
    };
    std::vector<std::size_t> lengths;
    EXPECT_EQ(
        ExpressionValue(between("CreateWindowEx(0,WndClass.lpszClassName,", ",WS_OVERLAPPEDWINDOW"),
                        lengths),
        title);
    EXPECT_EQ(ExpressionValue(between("WndClass.lpszClassName := ", ";//"), lengths), className);
    // `lengths` collects the literals of both expressions. The title has 761 bytes and needs at
    // least 3 literals of 255, the class name has 258 and needs 2, so at least 5 are expected.
    EXPECT_GT(lengths.size(), 4u);
    for (const std::size_t length : lengths) {
        EXPECT_LE(length, 255u);
    }
    EXPECT_EQ(FreePascal::CompileErrors(text), "");
}

TEST(SdkSourceTest, ProjectNameGoesIntoTheProgramLineAsGiven) {
    EXPECT_EQ(Line(HelloWorld(Window(1, 2, 3, 4), "Project12"), kProgramLine),
              "program Project12;");
    // The empty project has a shorter box, which puts its program line at 8 instead of
    // kProgramLine.
    EXPECT_EQ(Line(SdkSource::EmptyProjectText("Project12"), 8), "program Project12;");
}

// Arguments are used in the order project name, class name, title, then the four numbers. A
// template may use fewer: two directives take "P" and "C" and leave the rest.
TEST(SdkSourceTest, OnlyStringDirectivesAndPercentSignsFormat) {
    const TWindowSettings window = Window(1, 2, 3, 4, "T", "C");
    EXPECT_EQ(SdkSource::HelloWorldText("%s 100%% %s", "P", window), "P 100% C");
    EXPECT_EQ(SdkSource::HelloWorldText("no directive", "P", window), "no directive");
    // In turn: a directive of another type, eight directives for seven arguments, a percent sign
    // with nothing after it, and a directive with a width. Each must throw instead of leaving a
    // half-filled program.
    for (const char* bad : {"%d", "%s%s%s%s%s%s%s%s", "50%", "%5s"}) {
        EXPECT_THROW(SdkSource::HelloWorldText(bad, "P", window), EConvertError) << bad;
    }
}

}  // namespace
