/*
 * Expands "$" macros in one pass from left to right; what a macro yields is not scanned again. A
 * single table of rows drives both the expansion and the lists offered to the user. File macros
 * recurse into their parentheses, and every level shares the same TMacroUse, so a request counts
 * wherever it stands.
 */
#include "addin/outtools/ToolMacros.h"

#include "platform/rtl/AnsiText.h"
#include "platform/rtl/SysUtils.h"

#include <functional>
#include <string>

namespace {

// What a macro's value is made of. A file macro's file name is expanded first.
struct TMacroInput {
    // Borrowed for one call of Value: FileName may view a string local to ExpandAt, so a row must
    // not keep it.
    const TEditorState& Editor;
    TMacroUse& Use;
    std::string_view FileName;
};

// One row serves the lookup, the error messages and the menus, so a macro added to the table
// appears in all of them.
struct TMacroRow {
    const char* Name;
    // What the macro menus say of it.
    const char* Meaning;
    // Written with a file name in parentheses: "$PATH($EDNAME)".
    bool TakesFileName;
    std::function<std::string(const TMacroInput&)> Value;
};

// Empty while no file is open.
TMacroRow EditorMacro(const char* name, const char* meaning,
                      std::string (*value)(const TEditorState&)) {
    // With no file open "$ROW" gives nothing rather than a number from an unset state.
    return {name, meaning, false, [value](const TMacroInput& input) {
                return input.Editor.Open ? value(input.Editor) : std::string();
            }};
}

// A part of the file name in its parentheses.
TMacroRow FileMacro(const char* name, const char* meaning, std::string (*part)(std::string_view)) {
    return {name, meaning, true, [part](const TMacroInput& input) { return part(input.FileName); }};
}

// Asks for something done around the start, and stands for nothing.
TMacroRow RequestMacro(const char* name, const char* meaning, bool TMacroUse::*request) {
    return {name, meaning, false, [request](const TMacroInput& input) {
                // Flags are only ever set here, so what an earlier macro or an earlier Expand
                // asked for is kept.
                input.Use.*request = true;
                return std::string();
            }};
}

// In the order the menus offer them.
const std::vector<TMacroRow>& Rows() {
    // Built once and constant from then on, which lets Find hand out pointers into it.
    static const std::vector<TMacroRow> rows = {
        EditorMacro("EDNAME", "当前编辑文件的完整路径",
                    [](const TEditorState& editor) { return editor.FileName; }),
        EditorMacro("CURTOKEN", "光标处的单词（或同一行内选中的文字）",
                    [](const TEditorState& editor) { return editor.Token; }),
        EditorMacro("ROW", "光标所在行",
                    [](const TEditorState& editor) { return std::to_string(editor.Row); }),
        EditorMacro("COL", "光标所在列",
                    [](const TEditorState& editor) { return std::to_string(editor.Col); }),
        FileMacro("PATH", "文件所在的文件夹，带末尾的“/”", SysUtils::ExtractFilePath),
        FileMacro("NAME", "文件名，带扩展名", SysUtils::ExtractFileName),
        FileMacro("NAMEONLY", "文件名，不带扩展名",
                  [](std::string_view fileName) {
                      const std::string name = SysUtils::ExtractFileName(fileName);
                      // The extension is taken from the bare name, so a dot in a folder's name
                      // plays no part: "main.cpp" less the 4 bytes of ".cpp" is "main".
                      return name.substr(0, name.size() - SysUtils::ExtractFileExt(name).size());
                  }),
        FileMacro("EXT", "文件的扩展名，带“.”", SysUtils::ExtractFileExt),
        RequestMacro("SAVE", "启动前保存当前文件", &TMacroUse::Save),
        RequestMacro("SAVEALL", "启动前保存所有文件", &TMacroUse::SaveAll),
        RequestMacro("PROMPT", "启动前显示参数以便修改", &TMacroUse::Prompt),
    };
    return rows;
}

// Names are read in any case.
const TMacroRow* Find(std::string_view name) {
    // The whole name must match, so the order of NAME and NAMEONLY in the table does not matter.
    const std::string lower = AnsiText::LowerAscii(name);
    for (const TMacroRow& row : Rows()) {
        if (lower == AnsiText::LowerAscii(row.Name)) {
            return &row;
        }
    }
    return nullptr;
}

// ASCII letters alone, whatever the locale: a digit, an underscore or a byte of a Chinese
// character ends a macro's name.
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string Quoted(std::string_view text) {
    return "“" + std::string(text) + "”";
}

// The offset of the ")" that closes the "(" just before `from`; npos for none.
std::size_t ClosingParenthesis(std::string_view text, std::size_t from) {
    // In "$NAME($PATH(x))" the scan starts at 6, depth rises to 2 at 11, falls to 1 at 13 and
    // reaches 0 at 14, the answer. Parentheses of a literal file name count as well, so they must
    // balance, as in "$NAME(a(1).txt)".
    int depth = 1;
    for (std::size_t at = from; at < text.size(); at += AnsiText::CharSize(text, at)) {
        if (text[at] == '(') {
            ++depth;
        } else if (text[at] == ')' && --depth == 0) {
            return at;
        }
    }
    return std::string_view::npos;
}

// Deeper file macros are no one's intent, and each level costs a scan.
constexpr int kMaxDepth = 32;

std::string ExpandAt(std::string_view text, const TEditorState& editor, TMacroUse& use, int depth) {
    // The outermost text has depth 0, so 32 file macros inside one another still expand and the
    // 33rd raises.
    if (depth > kMaxDepth) {
        throw Exception(SysUtils::Format("宏的嵌套超过了%d层", kMaxDepth));
    }
    std::string result;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t size = AnsiText::CharSize(text, at);
        // A two-byte character is copied whole, so its second byte is never examined as a "$".
        if (size == 2 || text[at] != '$') {
            result.append(text.substr(at, size));
            at += size;
            continue;
        }
        // Both signs are passed over at once, so "$$ROW" gives the text "$ROW" and not the row.
        if (at + 1 < text.size() && text[at + 1] == '$') {
            result += '$';
            at += 2;
            continue;
        }
        // The longest run of letters is the name: "$ROWS" is looked up as ROWS and raises, while
        // "$ROW1" on row 12 gives "121".
        std::size_t end = at + 1;
        while (end < text.size() && IsLetter(text[end])) {
            ++end;
        }
        const std::string_view name = text.substr(at + 1, end - at - 1);
        if (name.empty()) {
            throw Exception("“$”后面没有宏名；要写“$”本身，请写“$$”");
        }
        const TMacroRow* row = Find(name);
        if (!row) {
            throw Exception("未知的宏" + Quoted(text.substr(at, end - at)));
        }
        if (!row->TakesFileName) {
            result += row->Value({editor, use, {}});
            // Whatever follows the name is ordinary text again; in "$EDNAME(x)" the "(x)" is kept
            // as written.
            at = end;
            continue;
        }
        // Messages show the name as the table spells it, even where the user typed "$path".
        const std::string macro = "$" + std::string(row->Name);
        if (end >= text.size() || text[end] != '(') {
            throw Exception("宏" + Quoted(macro) + "后面缺少“(”，应写作" +
                            Quoted(macro + "(文件名)"));
        }
        // Matched in the text as written, before expansion, so a lone ")" in the current file's
        // own name cannot end the macro early.
        const std::size_t close = ClosingParenthesis(text, end + 1);
        if (close == std::string_view::npos) {
            throw Exception("宏" + Quoted(macro + "(") + "缺少与之配对的“)”");
        }
        // The inner text comes first: for "$NAME($EDNAME)" with "/src/a.cpp" open, fileName is
        // "/src/a.cpp" and the part taken is "a.cpp".
        const std::string fileName =
            ExpandAt(text.substr(end + 1, close - end - 1), editor, use, depth + 1);
        result += row->Value({editor, use, fileName});
        at = close + 1;
    }
    return result;
}

// `first`, then the macros as the menus offer them (a file macro with its
// parentheses, ready for a name), then "$$".
std::vector<ToolMacros::TMacro> Offer(std::vector<ToolMacros::TMacro> first, bool fileMacrosOnly) {
    // For folders the plain and request macros are left out; PATH becomes "$PATH()", while ROW
    // would be "$ROW".
    for (const TMacroRow& row : Rows()) {
        if (row.TakesFileName || !fileMacrosOnly) {
            first.push_back(
                {"$" + std::string(row.Name) + (row.TakesFileName ? "()" : ""), row.Meaning});
        }
    }
    first.push_back({"$$", "字符“$”本身"});
    return first;
}

}  // namespace

namespace ToolMacros {

const std::vector<TMacro>& All() {
    // Made on the first call and kept, so the reference stays valid for callers.
    static const std::vector<TMacro> macros = Offer({}, false);
    return macros;
}

const std::vector<TMacro>& ForFolder() {
    static const std::vector<TMacro> macros =
        Offer({{"$PATH($EDNAME)", "当前编辑文件所在的文件夹"}}, true);
    return macros;
}

// `use` is added to and not reset, so one object can gather the requests of several texts. When
// this raises, flags set by macros before the problem remain set.
std::string Expand(std::string_view text, const TEditorState& editor, TMacroUse& use) {
    return ExpandAt(text, editor, use, 0);
}

}  // namespace ToolMacros
