#include "platform/xml/XmlWriter.h"

#include "platform/rtl/SysUtils.h"
#include "platform/xml/XmlReader.h"
#include "platform/xml/XmlText.h"

namespace {

constexpr std::string_view Declaration = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n";

// Counts the bytes first (escapes aside): a configuration of thousands of
// tools would otherwise be copied, and its pages faulted in, again at every
// doubling. On the way it refuses what the reader would refuse, so that a
// save never leaves a file that does not load.
class SizeSink {
public:
    void Put(std::string_view text) { Size += text.size(); }
    void PutEscaped(std::string_view value) { Size += value.size(); }
    void PutName(std::string_view name, const char* kind) {
        if (!XmlText::IsName(name)) {
            throw EXmlError(SysUtils::Format("Cannot write xml: \"%.*s\" is no valid %s name",
                                             static_cast<int>(name.size()), name.data(), kind));
        }
        Put(name);
    }
    void Enter(int level) const {
        if (level >= XmlReader::DeepestNesting) {
            throw EXmlError(
                SysUtils::Format("Cannot write xml: elements nested deeper than %d levels",
                                 XmlReader::DeepestNesting));
        }
    }
    std::size_t Size = 0;
};

class TextSink {
public:
    explicit TextSink(std::string& out) : FOut(out) {}
    void Put(std::string_view text) { FOut += text; }
    void PutEscaped(std::string_view value) { XmlText::AppendEscaped(FOut, value); }
    void PutName(std::string_view name, const char*) { Put(name); }
    void Enter(int) const {}

private:
    std::string& FOut;
};

template <typename Sink>
void PutDocument(Sink& sink, const TXmlNode& node, int level) {
    const bool isRoot = level == 0;
    sink.Enter(level);
    if (isRoot) {
        sink.Put(Declaration);
    }
    sink.Put("<");
    sink.PutName(node.Name(), "element");
    node.ForEachAttribute([&sink](std::string_view name, std::string_view value) {
        sink.Put(" ");
        sink.PutName(name, "attribute");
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
        PutDocument(sink, *node.Nodes(i), level + 1);
    }
    sink.Put("</");
    sink.Put(node.Name());
    sink.Put(isRoot ? ">\n" : ">");
}

}  // namespace

namespace XmlWriter {

std::string Write(const TXmlNode& root) {
    SizeSink size;
    PutDocument(size, root, 0);
    std::string out;
    out.reserve(size.Size);
    TextSink text(out);
    PutDocument(text, root, 0);
    return out;
}

}  // namespace XmlWriter
