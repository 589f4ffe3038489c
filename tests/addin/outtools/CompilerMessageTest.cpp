/*
 * Gives TCompilerMessage::Parse single lines as compilers and make print them, and compares the
 * kind and the place it finds. The table at the end holds one line with its expected values per
 * row, and GoogleTest runs the one test body once for each row. A place that a line does not give
 * is expected as an empty file name and zeros. Lines that are no message are expected to give
 * TKind::None and no place at all, even where they contain the word "error".
 */
#include "addin/outtools/CompilerMessage.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using TKind = TCompilerMessage::TKind;

// Line is the text to parse and Line_ the line number expected from it; a Line_ or Column of 0
// means that the text names none. The rows fill the fields by position, so a change of their order
// has to be made in the whole table.
struct LineCase {
    const char* Line;
    TKind Kind;
    const char* File;
    int Line_;
    int Column;
};

// GoogleTest finds this function through the namespace of LineCase, so the two must stay together.
// Without it a failing row would be shown as raw bytes.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << '"' << c.Line << '"';
}

class CompilerLines : public testing::TestWithParam<LineCase> {};

// All four values are checked with EXPECT, so a wrong kind does not hide a wrong place.
TEST_P(CompilerLines, GiveTheirKindAndPlace) {
    const LineCase& c = GetParam();
    const TCompilerMessage message = TCompilerMessage::Parse(c.Line);
    EXPECT_EQ(message.Kind, c.Kind);
    EXPECT_EQ(message.File, c.File);
    EXPECT_EQ(message.Line, c.Line_);
    EXPECT_EQ(message.Column, c.Column);
}

INSTANTIATE_TEST_SUITE_P(
    FreePascalDelphiGccClangMake, CompilerLines,
    testing::Values(
        // Free Pascal and Delphi
        LineCase{"bad.pas(3,11) Error: Identifier not found \"undefinedThing\"", TKind::Error,
                 "bad.pas", 3, 11},
        LineCase{"unit2.pas(12) Fatal: Syntax error, \";\" expected", TKind::Error, "unit2.pas", 12,
                 0},
        LineCase{"/src/my (copy)/a.pas(7,2) Warning: Variable \"x\" not used", TKind::Warning,
                 "/src/my (copy)/a.pas", 7, 2},
        LineCase{"a.pas(1,1) Note: Local variable \"i\" not used", TKind::Note, "a.pas", 1, 1},
        LineCase{"a.pas(4,9) Hint: Value parameter \"s\" is assigned but never used", TKind::Note,
                 "a.pas", 4, 9},
        LineCase{"Error: E2003 Undeclared identifier: 'x'", TKind::Error, "", 0, 0},
        LineCase{"Fatal: Compilation aborted", TKind::Error, "", 0, 0},
        LineCase{"Warning: Only one source file supported", TKind::Warning, "", 0, 0},
        // GCC and Clang
        LineCase{"main.c:12:5: error: 'y' undeclared (first use in this function)", TKind::Error,
                 "main.c", 12, 5},
        LineCase{"src/a b.cpp:3:1: warning: unused variable 'z' [-Wunused-variable]",
                 TKind::Warning, "src/a b.cpp", 3, 1},
        LineCase{"main.c:4:10: fatal error: nothere.h: No such file or directory", TKind::Error,
                 "main.c", 4, 10},
        LineCase{"main.c:9: error: old style without a column", TKind::Error, "main.c", 9, 0},
        LineCase{"main.c:2:6: note: previous definition of 'f' was here", TKind::Note, "main.c", 2,
                 6},
        LineCase{"C:\\work\\x.c:8:3: error: expected ';'", TKind::Error, "C:\\work\\x.c", 8, 3},
        // make
        LineCase{"make: *** [all] Error 2", TKind::Error, "", 0, 0},
        LineCase{"make[1]: *** [Makefile:7: build] Error 1", TKind::Error, "Makefile", 7, 0},
        LineCase{"make: *** No rule to make target 'x'.  Stop.", TKind::Error, "", 0, 0},
        // Plain output
        LineCase{"Compiling bad.pas", TKind::None, "", 0, 0},
        LineCase{"In file included from main.c:1:", TKind::None, "", 0, 0},
        LineCase{"   12 |     y = 3;", TKind::None, "", 0, 0},
        LineCase{"f(0) Error: a line zero is no place", TKind::None, "", 0, 0},
        LineCase{"a.pas(3,) Error: half a place", TKind::None, "", 0, 0},
        LineCase{"(3,4) Error: no file", TKind::None, "", 0, 0},
        LineCase{"time: 12:30: error: a clock is no file", TKind::None, "", 0, 0},
        LineCase{"makefile generated", TKind::None, "", 0, 0}, LineCase{"", TKind::None, "", 0, 0},
        LineCase{"x.c:99999999999999999: error: a number too long", TKind::None, "", 0, 0}),
    [](const testing::TestParamInfo<LineCase>& info) {
        // GoogleTest wants test names that are unique and made of letters, digits and underscores,
        // which the raw lines are not. CaseName therefore gets the index of the row together with
        // its text.
        return CaseName(info.index, info.param.Line);
    });

}  // namespace
