// A tool's parameters and folder: arguments of any bytes, lone GBK lead bytes
// too, quoted into a command line read back as they were, and any parameters,
// folder and editor either prepare a start or raise the error the user sees.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzReader.h"
#include "addin/outtools/ToolLaunch.h"
#include "platform/rtl/CommandLine.h"
#include "platform/rtl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzReader reader(data, size);
    std::vector<std::string> arguments(static_cast<std::size_t>(reader.Choice(6)));
    for (std::string& argument : arguments) {
        argument = reader.Text();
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
