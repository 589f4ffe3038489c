/*
 * Reads a tool from the attributes of an XML element, writes it back and answers questions about
 * it. The fields keep the text as read, and the hotkey, output and input are interpreted at each
 * call, so a word this code does not know goes back into the file unchanged.
 */
#include "addin/outtools/ExternalTool.h"

#include "platform/rtl/AnsiText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/xml/NativeXml.h"

TShortCut TExternalTool::Key() const {
    return Menus::TextToShortCut(ShortCut);
}

bool TExternalTool::SameCommand(const TExternalTool& other) const {
    const auto comparable = [](const std::string& path) {
        return AnsiText::LowerAscii(SysUtils::Trim(path));
    };
    // " C:\Bin\A.EXE" and "c:\bin\a.exe" count as the same path, while "-v" and "-V" are different
    // parameters.
    return Parameters == other.Parameters && comparable(Path) == comparable(other.Path);
}

namespace {

// `word` must be in lower case, as `value` alone is lowered. Blanks are not trimmed, so " replace"
// is no match and OutputKind answers Messages for it.
bool IsWord(const std::string& value, const char* word) {
    return AnsiText::LowerAscii(value) == word;
}

}  // namespace

TExternalTool::TOutput TExternalTool::OutputKind() const {
    if (IsWord(Output, kReplace)) {
        return TOutput::Replace;
    }
    return IsWord(Output, kIgnore) ? TOutput::Ignore : TOutput::Messages;
}

bool TExternalTool::ReadsSelection() const {
    return IsWord(Input, kSelection);
}

namespace {

constexpr const char* kParameters = "Parameters";
constexpr const char* kWorkDir = "WorkDir";
constexpr const char* kOutput = "Output";
constexpr const char* kInput = "Input";

// An empty value leaves no attribute behind, but an empty one written by
// hand stays as it was.
void WriteOptional(TXmlNode& element, const char* name, const std::string& value) {
    if (!value.empty()) {
        element.WriteAttributeString(name, value);
    } else if (!element.ReadAttributeString(name).empty()) {
        element.DeleteAttribute(name);
    }
}

}  // namespace

TExternalTool TExternalTool::ReadFrom(const TXmlNode& element) {
    // The values follow the order in which the fields are declared; all are strings, so a swap
    // would still compile.
    return {element.ReadAttributeString("ToolName"), element.ReadAttributeString("ToolPath"),
            element.ReadAttributeString("ShortCut"), element.ReadAttributeString(kParameters),
            element.ReadAttributeString(kWorkDir),   element.ReadAttributeString(kOutput),
            element.ReadAttributeString(kInput)};
}

// The name is written again where it stands, so the path stays second.
void TExternalTool::WriteInto(TXmlNode& element) const {
    element.WriteAttributeString("ToolName", Name);
    element.WriteAttributeString("ToolPath", Path);
    WriteChangesInto(element);
}

void TExternalTool::WriteChangesInto(TXmlNode& element) const {
    element.WriteAttributeString("ToolName", Name);
    // Written even when empty, unlike the four optional attributes below.
    element.WriteAttributeString("ShortCut", ShortCut);
    WriteOptional(element, kParameters, Parameters);
    WriteOptional(element, kWorkDir, WorkDir);
    WriteOptional(element, kOutput, Output);
    WriteOptional(element, kInput, Input);
}
