#include "platform/xml/XmlWriter.h"

#include "platform/xml/XmlText.h"

namespace {

constexpr std::string_view Declaration = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n";

// Counts the bytes first (escapes aside): a configuration of thousands of
// tools would otherwise be copied, and its pages faulted in, again at every
// doubling.
class SizeSink {
public:
    void Put(std::string_view text) { Size += text.size(); }
    void PutEscaped(std::string_view value) { Size += value.size(); }
    std::size_t Size = 0;
};

class TextSink {
public:
    explicit TextSink(std::string& out) : FOut(out) {}
    void Put(std::string_view text) { FOut += text; }
    void PutEscaped(std::string_view value) { XmlText::AppendEscaped(FOut, value); }

private:
    std::string& FOut;
};

template <typename Sink>
void PutDocument(Sink& sink, const TXmlNode& node, bool isRoot) {
    if (isRoot) {
        sink.Put(Declaration);
    }
    sink.Put("<");
    sink.Put(node.Name());
    node.ForEachAttribute([&sink](std::string_view name, std::string_view value) {
        sink.Put(" ");
        sink.Put(name);
        sink.Put("=\"");
        sink.PutEscaped(value);
        sink.Put("\"");
    });
    if (node.NodeCount() == 0 && !isRoot) {
        sink.Put("/>");
        return;
    }
    sink.Put(">");
    for (int i = 0; i < node.NodeCount(); ++i) {
        PutDocument(sink, *node.Nodes(i), false);
    }
    sink.Put("</");
    sink.Put(node.Name());
    sink.Put(isRoot ? ">\n" : ">");
}

}  // namespace

namespace XmlWriter {

std::string Write(const TXmlNode& root) {
    SizeSink size;
    PutDocument(size, root, true);
    std::string out;
    out.reserve(size.Size);
    TextSink text(out);
    PutDocument(text, root, true);
    return out;
}

}  // namespace XmlWriter
