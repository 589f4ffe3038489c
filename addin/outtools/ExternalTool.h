#pragma once
// One external tool as the configuration keeps it: plain data, read from its
// element of the tools document and written into a new one.

#include "platform/vcl/ShortCut.h"

#include <string>

class TXmlNode;

struct TExternalTool {
    std::string Name;
    std::string Path;
    // The hotkey's text form as the file holds it; empty for none.
    std::string ShortCut;
    // The arguments as a Windows command line, macros allowed; empty: none.
    std::string Parameters;
    // The folder the tool starts in, macros allowed; empty: the host's.
    std::string WorkDir;
    // Where the tool's standard output goes, as the file holds it; empty or
    // a word not listed is the default, kMessages.
    std::string Output;
    // What the tool reads on standard input; empty or unlisted: kNoInput.
    std::string Input;

    static constexpr const char* kMessages = "messages";  // to the Messages view
    static constexpr const char* kReplace = "replace";    // over the editor's selection
    static constexpr const char* kIgnore = "ignore";      // started detached, nothing read
    static constexpr const char* kNoInput = "none";
    static constexpr const char* kSelection = "selection";  // or the whole file

    enum class TOutput { Messages, Replace, Ignore };
    TOutput OutputKind() const;
    bool ReadsSelection() const;

    // The key the text names; 0 for none, for "无" and for a text no key reads as.
    TShortCut Key() const;

    // A missing or empty attribute reads as empty.
    static TExternalTool ReadFrom(const TXmlNode& element);
    // Name, path and hotkey, in this order, then parameters, folder, output
    // and input where they are set: a tool without them is written as it
    // always was.
    void WriteInto(TXmlNode& element) const;
    // What a modify changes; the path of a configured tool stays as it is.
    void WriteChangesInto(TXmlNode& element) const;

    // The same program started the same way: paths compare as Windows file
    // names do (without blanks around, ASCII case ignored), the parameters
    // exactly. Name, hotkey and folder may differ.
    bool SameCommand(const TExternalTool& other) const;

    // A tool's identity is its whole value.
    bool operator==(const TExternalTool&) const = default;
};
