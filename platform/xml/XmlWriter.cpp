#include "platform/xml/XmlWriter.h"

#include "platform/xml/XmlText.h"

namespace {

constexpr std::string_view Declaration = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n";

void AppendElement(std::string& out, const TXmlNode& node, bool isRoot) {
    out += '<';
    out += node.Name;
    for (int i = 0; i < node.AttributeCount(); ++i) {
        out += ' ';
        out += node.AttributeName(i);
        out += "=\"";
        XmlText::AppendEscaped(out, node.AttributeValue(i));
        out += '"';
    }
    if (node.NodeCount() == 0 && !isRoot) {
        out += "/>";
        return;
    }
    out += '>';
    for (int i = 0; i < node.NodeCount(); ++i) {
        AppendElement(out, *node.Nodes(i), false);
    }
    out += "</";
    out += node.Name;
    out += '>';
}

}  // namespace

namespace XmlWriter {

std::string Write(const TXmlNode& root) {
    std::string out(Declaration);
    AppendElement(out, root, true);
    out += '\n';
    return out;
}

}  // namespace XmlWriter
