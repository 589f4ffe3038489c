#include "addin/outtools/ToolMacros.h"

#include "platform/rtl/AnsiText.h"
#include "platform/rtl/SysUtils.h"

#include <string>

namespace {

enum class TKind {
    EdName,
    CurToken,
    Row,
    Col,
    Path,
    Name,
    NameOnly,
    Ext,
    Save,
    SaveAll,
    Prompt,
};

struct TDefinition {
    const char* Name;
    TKind Kind;
    bool TakesFileName;
    const char* Meaning;
};

const TDefinition kDefinitions[] = {
    {"EDNAME", TKind::EdName, false, "当前编辑文件的完整路径"},
    {"CURTOKEN", TKind::CurToken, false, "光标处的单词（或同一行内选中的文字）"},
    {"ROW", TKind::Row, false, "光标所在行"},
    {"COL", TKind::Col, false, "光标所在列"},
    {"PATH", TKind::Path, true, "文件所在的文件夹，带末尾的“/”"},
    {"NAME", TKind::Name, true, "文件名，带扩展名"},
    {"NAMEONLY", TKind::NameOnly, true, "文件名，不带扩展名"},
    {"EXT", TKind::Ext, true, "文件的扩展名，带“.”"},
    {"SAVE", TKind::Save, false, "启动前保存当前文件"},
    {"SAVEALL", TKind::SaveAll, false, "启动前保存所有文件"},
    {"PROMPT", TKind::Prompt, false, "启动前显示参数以便修改"},
};

// Names are read in any case.
const TDefinition* Find(std::string_view name) {
    const std::string lower = AnsiText::LowerAscii(name);
    for (const TDefinition& definition : kDefinitions) {
        if (lower == AnsiText::LowerAscii(definition.Name)) {
            return &definition;
        }
    }
    return nullptr;
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string Quoted(std::string_view text) {
    return "“" + std::string(text) + "”";
}

std::string EditorNumber(const TEditorState& editor, int value) {
    return editor.Open ? std::to_string(value) : std::string();
}

std::string OfFileName(TKind kind, const std::string& fileName) {
    switch (kind) {
        case TKind::Path:
            return SysUtils::ExtractFilePath(fileName);
        case TKind::Name:
            return SysUtils::ExtractFileName(fileName);
        case TKind::NameOnly: {
            const std::string name = SysUtils::ExtractFileName(fileName);
            return name.substr(0, name.size() - SysUtils::ExtractFileExt(name).size());
        }
        case TKind::Ext:
            return SysUtils::ExtractFileExt(fileName);
        default:
            return {};
    }
}

std::string Value(TKind kind, const TEditorState& editor, TMacroUse& use) {
    switch (kind) {
        case TKind::EdName:
            return editor.Open ? editor.FileName : std::string();
        case TKind::CurToken:
            return editor.Open ? editor.Token : std::string();
        case TKind::Row:
            return EditorNumber(editor, editor.Row);
        case TKind::Col:
            return EditorNumber(editor, editor.Col);
        case TKind::Save:
            use.Save = true;
            return {};
        case TKind::SaveAll:
            use.SaveAll = true;
            return {};
        case TKind::Prompt:
            use.Prompt = true;
            return {};
        default:
            return {};
    }
}

// The offset of the ")" that closes the "(" just before `from`; npos for none.
std::size_t ClosingParenthesis(std::string_view text, std::size_t from) {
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
    if (depth > kMaxDepth) {
        throw Exception(SysUtils::Format("宏的嵌套超过了%d层", kMaxDepth));
    }
    std::string result;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t size = AnsiText::CharSize(text, at);
        if (size == 2 || text[at] != '$') {
            result.append(text.substr(at, size));
            at += size;
            continue;
        }
        if (at + 1 < text.size() && text[at + 1] == '$') {
            result += '$';
            at += 2;
            continue;
        }
        std::size_t end = at + 1;
        while (end < text.size() && IsLetter(text[end])) {
            ++end;
        }
        const std::string_view name = text.substr(at + 1, end - at - 1);
        if (name.empty()) {
            throw Exception("“$”后面没有宏名；要写“$”本身，请写“$$”");
        }
        const TDefinition* definition = Find(name);
        if (!definition) {
            throw Exception("未知的宏" + Quoted(text.substr(at, end - at)));
        }
        if (!definition->TakesFileName) {
            result += Value(definition->Kind, editor, use);
            at = end;
            continue;
        }
        const std::string macro = "$" + std::string(definition->Name);
        if (end >= text.size() || text[end] != '(') {
            throw Exception("宏" + Quoted(macro) + "后面缺少“(”，应写作" +
                            Quoted(macro + "(文件名)"));
        }
        const std::size_t close = ClosingParenthesis(text, end + 1);
        if (close == std::string_view::npos) {
            throw Exception("宏" + Quoted(macro + "(") + "缺少与之配对的“)”");
        }
        const std::string fileName =
            ExpandAt(text.substr(end + 1, close - end - 1), editor, use, depth + 1);
        result += OfFileName(definition->Kind, fileName);
        at = close + 1;
    }
    return result;
}

// `first`, then the macros as the menus offer them (a file macro with its
// parentheses, ready for a name), then "$$".
std::vector<ToolMacros::TMacro> Offer(std::vector<ToolMacros::TMacro> first, bool fileMacrosOnly) {
    for (const TDefinition& definition : kDefinitions) {
        if (definition.TakesFileName || !fileMacrosOnly) {
            first.push_back(
                {"$" + std::string(definition.Name) + (definition.TakesFileName ? "()" : ""),
                 definition.Meaning});
        }
    }
    first.push_back({"$$", "字符“$”本身"});
    return first;
}

}  // namespace

namespace ToolMacros {

const std::vector<TMacro>& All() {
    static const std::vector<TMacro> macros = Offer({}, false);
    return macros;
}

const std::vector<TMacro>& ForFolder() {
    static const std::vector<TMacro> macros =
        Offer({{"$PATH($EDNAME)", "当前编辑文件所在的文件夹"}}, true);
    return macros;
}

std::string Expand(std::string_view text, const TEditorState& editor, TMacroUse& use) {
    return ExpandAt(text, editor, use, 0);
}

}  // namespace ToolMacros
