// A tool's parameters and folder: arguments of GBK text quoted into a
// command line read back as they were, and any parameters, folder and editor
// either prepare a start or raise the error the user sees.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzReader.h"
#include "addin/outtools/ToolLaunch.h"
#include "platform/rtl/AnsiText.h"
#include "platform/rtl/CommandLine.h"
#include "platform/rtl/SysUtils.h"

namespace {

// A lead byte without its trail byte is no GBK text: ANSI text from the
// editor and the dialogs has a "?" where a character was lost. An escaping
// backslash put after such a byte would read as its trail byte.
std::string GbkText(std::string text) {
    for (std::size_t at = 0; at < text.size(); at += AnsiText::CharSize(text, at)) {
        if (static_cast<unsigned char>(text[at]) >= 0x81 && AnsiText::CharSize(text, at) == 1) {
            text[at] = '?';
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzReader reader(data, size);
    std::vector<std::string> arguments(static_cast<std::size_t>(reader.Choice(6)));
    for (std::string& argument : arguments) {
        argument = GbkText(reader.Text());
    }
    const CommandLine::TArguments back = CommandLine::Split(CommandLine::Join(arguments));
    FUZZ_CHECK(!back.OpenQuote);
    FUZZ_CHECK(back.Arguments == arguments);

    TExternalTool tool;
    tool.Parameters = reader.Text();
    tool.WorkDir = reader.Text();
    TEditorState editor;
    editor.Open = reader.Choice(2) == 1;
    editor.FileName = reader.Text();
    editor.Row = reader.Byte();
    editor.Col = reader.Byte();
    const std::string line = reader.Text();
    editor.Token = TEditorState::TokenOf(line, editor.Col, reader.Text());
    try {
        TToolLaunch::Prepare(tool, editor);
    } catch (const Exception&) {
    }
    return 0;
}
