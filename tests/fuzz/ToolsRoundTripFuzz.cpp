// The tools file: tools with any texts, written by our writer or by hand
// under the headers people write (a UTF-8 declaration spelt either way, a
// byte-order mark with or without one; GBK or gb2312 declared, or nothing
// declared, over GBK bytes), read back as the same tools; and what was read
// is saved again as the same tools.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzReader.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"
#include "platform/xml/NativeXml.h"

namespace {

struct Tool {
    std::string Name;
    std::string Path;
    std::string ShortCut;
};

struct Tools {
    bool LargeIcons = false;
    std::vector<Tool> List;
};

struct Header {
    const char* Text;
    bool Utf8;
};

const Header HandWritten[] = {
    {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", true},
    {"<?xml version='1.0' encoding='utf8'?>\n", true},
    {"\xEF\xBB\xBF", true},
    {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n", true},
    {"<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n", false},
    {"<?xml version=\"1.0\" encoding=\"gb2312\" standalone=\"yes\"?>\n", false},
    {"", false},
};

// A value ends at a NUL; in a UTF-8 file a text is what GBK holds of it.
std::string Storable(std::string text, bool utf8) {
    text = text.substr(0, text.find('\0'));
    return utf8 ? CodePage::Utf8ToAnsi(CodePage::AnsiToUtf8(text)) : text;
}

// As people escape by hand: what must be, with > and ' left as they are.
std::string Quoted(std::string_view text, bool utf8) {
    std::string out = "\"";
    for (const char c : utf8 ? CodePage::AnsiToUtf8(text) : std::string(text)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

std::string ByHand(const Tools& tools, const Header& header) {
    std::string text = header.Text;
    text += "<OutToolsCfg ListViewStyleLarge=";
    text += tools.LargeIcons ? "\"True\">\r\n" : "\"False\">\r\n";
    for (const Tool& tool : tools.List) {
        text += "  <OutTools ToolName=" + Quoted(tool.Name, header.Utf8) +
                "\r\n            ToolPath=" + Quoted(tool.Path, header.Utf8) +
                " ShortCut=" + Quoted(tool.ShortCut, header.Utf8) + " />\r\n";
    }
    return text + "</OutToolsCfg>\r\n";
}

std::string ByOurWriter(const Tools& tools) {
    TNativeXml xml("OutToolsCfg");
    xml.Root()->WriteAttributeBool("ListViewStyleLarge", tools.LargeIcons);
    for (const Tool& tool : tools.List) {
        TXmlNode* node = xml.Root()->NodeNew("OutTools");
        node->WriteAttributeString("ToolName", tool.Name);
        node->WriteAttributeString("ToolPath", tool.Path);
        node->WriteAttributeString("ShortCut", tool.ShortCut);
    }
    return xml.WriteToString();
}

Tools Loaded(const TNativeXml& xml) {
    Tools tools;
    tools.LargeIcons = xml.Root()->ReadAttributeBool("ListViewStyleLarge");
    for (int i = 0; i < xml.Root()->NodeCount(); ++i) {
        const TXmlNode& node = *xml.Root()->Nodes(i);
        tools.List.push_back({node.ReadAttributeString("ToolName"),
                              node.ReadAttributeString("ToolPath"),
                              node.ReadAttributeString("ShortCut")});
    }
    return tools;
}

bool operator==(const Tool& a, const Tool& b) {
    return a.Name == b.Name && a.Path == b.Path && a.ShortCut == b.ShortCut;
}

bool operator==(const Tools& a, const Tools& b) {
    return a.LargeIcons == b.LargeIcons && a.List == b.List;
}

Tools Read(const std::string& text) {
    TNativeXml xml("OutToolsCfg");
    try {
        xml.ReadFromString(text);
    } catch (const Exception& error) {
        std::fprintf(stderr, "the file does not load: %s\n", error.what());
        std::abort();
    }
    return Loaded(xml);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzReader input(data, size);
    const int choice = input.Byte();
    const int variant = choice % (std::size(HandWritten) + 1);
    const bool ours = variant == static_cast<int>(std::size(HandWritten));
    const bool utf8 = !ours && HandWritten[variant].Utf8;
    Tools tools;
    tools.LargeIcons = choice & 0x80;
    while (!input.AtEnd() && tools.List.size() < 64) {
        Tool tool;
        tool.Name = Storable(input.Text(), utf8);
        tool.Path = Storable(input.Text(), utf8);
        tool.ShortCut = Storable(input.Text(), utf8);
        tools.List.push_back(std::move(tool));
    }
    const std::string text = ours ? ByOurWriter(tools) : ByHand(tools, HandWritten[variant]);
    const Tools read = Read(text);
    FUZZ_CHECK(read == tools);
    // Saved again, as after a change in the manager.
    TNativeXml xml("OutToolsCfg");
    xml.ReadFromString(text);
    FUZZ_CHECK(Read(xml.WriteToString()) == tools);
    return 0;
}
