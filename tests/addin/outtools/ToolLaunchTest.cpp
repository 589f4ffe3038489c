/*
 * Checks, without starting a process, how a tool's parameters and starting folder become
 * arguments, a directory and the save and prompt flags, and how the word at the cursor is found.
 * Most cases go through TToolLaunch::Prepare with one fixed editor state, or with an empty one for
 * no open file. A malformed text makes Prepare throw, and the same message must come from the
 * checks that need no editor.
 */
#include "addin/outtools/ToolLaunch.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

// The space and the multi-byte characters matter: splitting after expanding would tear this path
// into two arguments.
const std::string kFile = "/home/u/项目 一/Unit1.pas";

// $PATH($PATH(...$EDNAME...)) with `depth` file macros.
std::string Nested(int depth) {
    // Nested(2) gives "$PATH($PATH($EDNAME))"; the innermost macro is not counted in `depth`.
    std::string text = "$EDNAME";
    for (int i = 0; i < depth; ++i) {
        text = "$PATH(" + text + ")";
    }
    return text;
}

TEditorState Editor() {
    return {true, kFile, 12, 7, "Button1"};
}

TEST(EditorStateTest, TheTokenIsTheWordAtOrJustBeforeTheCursor) {
    // Columns start at 1: Button1 covers 3 to 9, so column 10, on the dot, still finds it, while
    // 17 follows the semicolon and finds nothing. A Chinese character takes two columns: in "甲，乙"
    // the comma covers 3 and 4, and 乙 begins at 5.
    const struct {
        std::string line;
        int col;
        std::string word;
    } cases[] = {
        {"  Button1.Click;", 3, "Button1"},
        {"  Button1.Click;", 9, "Button1"},
        {"  Button1.Click;", 10, "Button1"},
        {"  Button1.Click;", 11, "Click"},
        {"  Button1.Click;", 1, ""},
        {"  Button1.Click;", 17, ""},
        {"end", 4, "end"},
        {"end", 40, "end"},
        {"", 1, ""},
        {"x := 中文变量 + 1;", 7, "中文变量"},
        // The cursor on the trail byte of a character is on that character.
        {"x := 中文变量 + 1;", 8, "中文变量"},
        {"甲，乙", 5, "乙"},
        {"甲，乙", 3, "甲"},
        {"a_b2 c", 2, "a_b2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + " @" + std::to_string(c.col));
        EXPECT_EQ(TEditorState::WordAt(c.line, c.col), c.word);
    }
    // The last argument, when not empty, wins over the word at the cursor, which would be "a"
    // here. When it is empty, the word at the column is taken.
    EXPECT_EQ(TEditorState::TokenOf("a bc", 1, "bc"), "bc");
    EXPECT_EQ(TEditorState::TokenOf("a bc", 1, "a\r\nb"), "a");
    EXPECT_EQ(TEditorState::TokenOf("a bc", 3, ""), "bc");
}

TEST(ToolLaunchTest, ParametersSplitFirstThenEachArgumentExpands) {
    const struct {
        std::string parameters;
        TEditorState editor;
        Args arguments;
        // Flags that a case leaves out are expected to be false.
        bool save = false, saveAll = false, prompt = false;
    } cases[] = {
        {"", Editor(), {}},
        {"$EDNAME", Editor(), {kFile}},
        {"-f $EDNAME", Editor(), {"-f", kFile}},
        {"\"--file=$EDNAME\" $ROW:$COL", Editor(), {"--file=" + kFile, "12:7"}},
        {"$CURTOKEN", Editor(), {"Button1"}},
        {"$edname", Editor(), {kFile}},
        {"$PATH($EDNAME)", Editor(), {"/home/u/项目 一/"}},
        {"$NAME($EDNAME) $NAMEONLY($EDNAME) $EXT($EDNAME)",
         Editor(),
         {"Unit1.pas", "Unit1", ".pas"}},
        {"$NAMEONLY($NAME($EDNAME)).dcu", Editor(), {"Unit1.dcu"}},
        {Nested(32), Editor(), {"/home/u/项目 一/"}},
        {"\"$PATH(/opt/a (x86)/b.exe)\"", Editor(), {"/opt/a (x86)/"}},
        {"100$$ $$EDNAME", Editor(), {"100$", "$EDNAME"}},
        {"中文 \"$EDNAME\"", Editor(), {"中文", kFile}},
        {"\"\" x", Editor(), {"", "x"}},
        {"$SAVE $EDNAME", Editor(), {kFile}, true},
        {"$SAVEALL $PROMPT x", Editor(), {"x"}, false, true, true},
        // No file open: the editor's macros are empty, and so is an
        // argument of nothing else.
        {"$EDNAME -l$ROW $PATH($EDNAME)x", {}, {"-l", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        // In "\"--file=$EDNAME\" $ROW:$COL" the split gives two pieces, and the path's space,
        // which appears only on expanding, no longer splits. $SAVE, $SAVEALL and $PROMPT set their
        // flag and leave no argument, whereas a written "" stays as an empty one.
        const TToolLaunch launch = TToolLaunch::Prepare({"T", "/t", "", c.parameters}, c.editor);
        EXPECT_EQ(launch.Arguments, c.arguments);
        // No case here gives a starting folder, so the parameters must not bring one about.
        EXPECT_EQ(launch.Directory, "");
        EXPECT_EQ(launch.Use.Save, c.save);
        EXPECT_EQ(launch.Use.SaveAll, c.saveAll);
        EXPECT_EQ(launch.Use.Prompt, c.prompt);
    }
}

TEST(ToolLaunchTest, TheFolderExpandsWholeAndMayAskToSave) {
    // The path's space needs no quotes here, and $SAVE adds nothing to the folder but its flag.
    const TToolLaunch launch =
        TToolLaunch::Prepare({"T", "/t", "", "", "$SAVE$PATH($EDNAME)"}, Editor());
    EXPECT_EQ(launch.Directory, "/home/u/项目 一/");
    EXPECT_TRUE(launch.Use.Save);
    // With no file open the macro expands to nothing, which leaves the folder empty.
    EXPECT_EQ(TToolLaunch::Prepare({"T", "/t", "", "", "$PATH($EDNAME)"}, {}).Directory, "");
}

TEST(ToolLaunchTest, AProblemNamesTheToolAndWhatIsWrong) {
    const struct {
        std::string parameters;
        std::string workDir;
        std::string message;
    } cases[] = {
        {"$FOO", "", "参数中未知的宏“$FOO”"},
        {"$EDNAMEX", "", "参数中未知的宏“$EDNAMEX”"},
        {"a$ b", "", "参数中“$”后面没有宏名；要写“$”本身，请写“$$”"},
        {"$", "", "参数中“$”后面没有宏名"},
        {"$PATH", "", "参数中宏“$PATH”后面缺少“(”"},
        {"$NAME($EDNAME", "", "参数中宏“$NAME(”缺少与之配对的“)”"},
        {"\"$EDNAME", "", "参数中有一个引号没有配对"},
        {"", "$BAR", "起始目录中未知的宏“$BAR”"},
        {"", "$PATH(", "起始目录中宏“$PATH(”缺少与之配对的“)”"},
        {Nested(33), "", "参数中宏的嵌套超过了32层"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters + c.workDir);
        const TExternalTool tool{"记事本", "/t", "", c.parameters, c.workDir};
        try {
            TToolLaunch::Prepare(tool, Editor());
            // Reached only if Prepare did not throw.
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            // rfind from position 0 tests for a prefix, so a case may give just the start of a
            // message, as "$" does without the hint about "$$". Nested(33) is one level over the
            // 32 that are accepted.
            EXPECT_EQ(error.Message().rfind("外壳工具“记事本”没有启动：" + c.message, 0), 0u)
                << error.Message();
            // Found before any start, with no file open, word for word.
            const std::string alone = c.workDir.empty()
                                          ? TToolLaunch::ParametersProblem(c.parameters)
                                          : TToolLaunch::WorkDirProblem(c.workDir);
            EXPECT_EQ(error.Message(), TToolLaunch::Problem(tool, alone));
        }
    }
}

TEST(ToolLaunchTest, WhatStartsHasNoProblem) {
    // Each text serves as parameters and as folder, since both know the same macros; an empty
    // result means no problem.
    for (const std::string& text :
         {std::string(), std::string("\"$EDNAME\" -l$ROW:$COL $CURTOKEN $SAVEALL $PROMPT"),
          std::string("$PATH($EDNAME)../bin"), std::string("100$$"), Nested(32)}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TToolLaunch::ParametersProblem(text), "");
        EXPECT_EQ(TToolLaunch::WorkDirProblem(text), "");
    }
    // Blanks and quotes split parameters only: a folder is taken whole.
    EXPECT_EQ(TToolLaunch::WorkDirProblem("/opt/a \"b"), "");
    EXPECT_EQ(TToolLaunch::ParametersProblem("/opt/a \"b"), "参数中有一个引号没有配对");
}

}  // namespace
