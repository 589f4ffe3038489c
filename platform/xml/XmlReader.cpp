#include "platform/xml/XmlReader.h"

#include "platform/winapi/CodePage.h"
#include "platform/xml/XmlText.h"

#include <algorithm>
#include <pugixml.hpp>

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// No entity, end-of-line or whitespace rewriting by pugixml: values keep
// their bytes and our own rule decodes them.
constexpr unsigned ParseOptions = pugi::parse_minimal | pugi::parse_declaration;

// Deeper trees are refused rather than risking the stack in the recursive
// walks over the tree.
constexpr int DeepestNesting = 256;

constexpr const char* NoRootElement = "No root element found in xml";

std::string ErrorSubject(std::string_view source) {
    if (source.empty()) {
        return "Error reading xml";
    }
    return SysUtils::Format("Error reading \"%.*s\"", static_cast<int>(source.size()),
                            source.data());
}

class TreeBuilder {
public:
    TreeBuilder(bool utf8, std::string_view source) : FUtf8(utf8), FSource(source) {}

    std::unique_ptr<TXmlNode> Build(pugi::xml_node element) const {
        auto root = std::make_unique<TXmlNode>(NameOf(element));
        AddAttributes(*root, element);
        AddChildren(*root, element, 1);
        return root;
    }

private:
    void AddChildren(TXmlNode& node, pugi::xml_node element, int depth) const {
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (depth >= DeepestNesting) {
                throw EXmlError(SysUtils::Format("%s: elements nested deeper than %d levels",
                                                 ErrorSubject(FSource).c_str(), DeepestNesting));
            }
            TXmlNode* childNode = node.NodeNew(NameOf(child));
            AddAttributes(*childNode, child);
            AddChildren(*childNode, child, depth + 1);
        }
    }

    void AddAttributes(TXmlNode& node, pugi::xml_node element) const {
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
             attribute = attribute.next_attribute()) {
            node.AttributeAdd(NameOf(attribute), ValueOf(attribute.value()));
        }
    }

    template <typename Named>
    std::string NameOf(Named named) const {
        return FUtf8 ? CodePage::Utf8ToAnsi(named.name()) : std::string(named.name());
    }

    std::string ValueOf(std::string_view raw) const {
        if (FUtf8) {
            return Decoded(CodePage::Utf8ToAnsi(raw));
        }
        return Decoded(raw);
    }

    static std::string Decoded(std::string_view raw) {
        if (raw.find('&') == std::string_view::npos) {
            return std::string(raw);
        }
        return XmlText::DecodeEntities(raw);
    }

    bool FUtf8;
    std::string_view FSource;
};

bool DeclaresUtf8(const pugi::xml_document& document) {
    const pugi::xml_node declaration = document.first_child();
    if (declaration.type() != pugi::node_declaration) {
        return false;
    }
    const std::string_view encoding = declaration.attribute("encoding").value();
    return XmlText::SameName(encoding, "utf-8") || XmlText::SameName(encoding, "utf8");
}

[[noreturn]] void RaiseSyntaxError(const pugi::xml_parse_result& result, std::string_view text,
                                   std::size_t offset, std::string_view source) {
    const auto before = text.substr(0, std::min(offset, text.size()));
    const auto lineStart = before.rfind('\n');
    const long line = std::count(before.begin(), before.end(), '\n') + 1;
    const long column = static_cast<long>(
        lineStart == std::string_view::npos ? before.size() + 1 : before.size() - lineStart);
    throw EXmlError(SysUtils::Format("%s: %s at line %ld, column %ld (offset %zu)",
                                     ErrorSubject(source).c_str(), result.description(), line,
                                     column, offset));
}

}  // namespace

namespace XmlReader {

std::unique_ptr<TXmlNode> Read(std::string_view text, std::string_view source) {
    const bool hasBom = text.starts_with(Utf8Bom);
    const std::size_t start = hasBom ? Utf8Bom.size() : 0;
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(
        text.data() + start, text.size() - start, ParseOptions, pugi::encoding_utf8);
    if (result.status == pugi::status_no_document_element) {
        throw EXmlError(NoRootElement);
    }
    if (!result) {
        RaiseSyntaxError(result, text, start + result.offset, source);
    }
    const TreeBuilder builder(hasBom || DeclaresUtf8(document), source);
    return builder.Build(document.document_element());
}

}  // namespace XmlReader
