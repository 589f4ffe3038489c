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

    // The key the text names; 0 for none, for "无" and for a text no key reads as.
    TShortCut Key() const;

    // A missing or empty attribute reads as empty.
    static TExternalTool ReadFrom(const TXmlNode& element);
    // Name, path and hotkey, in this order.
    void WriteInto(TXmlNode& element) const;
    // What a modify changes; the path of a configured tool stays as it is.
    void WriteNameAndKeyInto(TXmlNode& element) const;

    bool operator==(const TExternalTool&) const = default;
};
