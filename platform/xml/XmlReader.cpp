/*
 * Parses a text with pugixml, then walks the elements once, wrapping each in a node and converting
 * what pugixml left undone. The text moves into the tree before parsing because names and values
 * may point into that buffer and must live as long as the tree. Two facts steer the conversion:
 * whether the text is UTF-8 and whether it holds numeric references. Both entry points share this
 * path and differ in where the text comes from and which name an error message gets.
 */
#include "platform/xml/XmlReader.h"

#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"
#include "platform/xml/FileBytes.h"
#include "platform/xml/NativeXml.h"
#include "platform/xml/XmlText.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// No end-of-line or whitespace rewriting by pugixml: values keep their bytes.
constexpr unsigned ParseOptions = pugi::parse_minimal | pugi::parse_declaration;

std::string ErrorSubject(std::string_view source) {
    if (source.empty()) {
        return "Error reading xml";
    }
    // The length is passed along because a string_view need not end in a NUL.
    return SysUtils::Format("Error reading \"%.*s\"", static_cast<int>(source.size()),
                            source.data());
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

bool DeclaresUtf8(const pugi::xml_document& document) {
    // A declaration can only be the first node. Without one, or without an encoding in it, the
    // answer is false and the text counts as ANSI unless it has a byte-order mark.
    const pugi::xml_node declaration = document.first_child();
    if (declaration.type() != pugi::node_declaration) {
        return false;
    }
    const std::string_view encoding = declaration.attribute("encoding").value();
    return XmlText::SameName(encoding, "utf-8") || XmlText::SameName(encoding, "utf8");
}

void SetValue(pugi::xml_attribute attribute, const std::string& value) {
    XmlTree::CheckStored(attribute.set_value(value.data(), value.size()));
}

std::string Decoded(std::string ansi) {
    if (ansi.find('&') == std::string::npos) {
        return ansi;
    }
    return XmlText::DecodeEntities(ansi);
}

bool HasNumericReference(std::string_view text) {
    // Looks at the whole text, not just at attribute values, and asks for no closing ";". A hit
    // only selects who decodes, so a loose test is enough.
    for (std::size_t amp = text.find('&'); amp != std::string_view::npos;
         amp = text.find('&', amp + 1)) {
        if (amp + 1 < text.size() && text[amp + 1] == '#') {
            return true;
        }
    }
    return false;
}

// What is left to do to pugixml's names and values.
struct Rework {
    bool FromUtf8;
    // Set when pugixml was told to leave references alone. Decoding its finished values again
    // would go one level too far: "&amp;lt;" must end as "&lt;", not as "<".
    bool DecodeEntities;
};

void ToAnsiText(pugi::xml_node element, Rework rework) {
    if (rework.FromUtf8) {
        XmlTree::CheckStored(element.set_name(CodePage::Utf8ToAnsi(element.name()).c_str()));
    }
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        if (rework.FromUtf8) {
            XmlTree::CheckStored(
                attribute.set_name(CodePage::Utf8ToAnsi(attribute.name()).c_str()));
            // Converted before decoding, because decoding yields ANSI bytes: a character written
            // as a reference would become GBK and then be misread as UTF-8.
            std::string value = CodePage::Utf8ToAnsi(attribute.value());
            SetValue(attribute, rework.DecodeEntities ? Decoded(std::move(value)) : value);
        } else if (std::strchr(attribute.value(), '&') != nullptr) {
            // DecodeEntities is set here, as AddNodes makes this call only when at least one of
            // the two flags is.
            SetValue(attribute, XmlText::DecodeEntities(attribute.value()));
        }
    }
}

pugi::xml_node ElementFrom(pugi::xml_node node) {
    // Skips text between elements; an empty handle comes back when no element is left.
    while (node && node.type() != pugi::node_element) {
        node = node.next_sibling();
    }
    return node;
}

// Adds a node for the root and every element below it, in document order,
// without recursion: the depth of a file is not ours to choose.
void AddNodes(TXmlTree& tree, Rework rework, std::string_view source) {
    // The path from the root to the parent of the current element; empty while the root itself is
    // current.
    std::vector<TXmlNode*> ancestors;
    pugi::xml_node element = tree.Document().document_element();
    for (;;) {
        if (rework.FromUtf8 || rework.DecodeEntities) {
            ToAnsiText(element, rework);
        }
        TXmlNode* node = tree.Add(element, ancestors.empty() ? nullptr : ancestors.back());
        if (const pugi::xml_node child = ElementFrom(element.first_child())) {
            // An element at level 256 has 255 ancestors, and 255 + 1 reaches the limit, so its
            // child at level 257 is refused while level 256 is still accepted.
            if (ancestors.size() + 1 >= XmlReader::DeepestNesting) {
                throw EXmlError(SysUtils::Format("%s: elements nested deeper than %d levels",
                                                 ErrorSubject(source).c_str(),
                                                 XmlReader::DeepestNesting));
            }
            ancestors.push_back(node);
            element = child;
            continue;
        }
        // Climbs until some element has a next sibling, which shares the parent on top of the
        // stack. In <a><b/><c/></a>, b leads to c, c climbs to a, and the empty stack ends the
        // walk.
        for (;;) {
            if (ancestors.empty()) {
                return;
            }
            if (const pugi::xml_node sibling = ElementFrom(element.next_sibling())) {
                element = sibling;
                break;
            }
            element = element.parent();
            ancestors.pop_back();
        }
    }
}

// Parses text in place, in the tree that keeps it. original() gives the
// untouched text again, to place a syntax error: pugixml writes into the
// text it parses.
std::unique_ptr<TXmlTree> Parse(std::string text, std::string_view source,
                                const std::function<std::string()>& original) {
    const std::size_t start = std::string_view(text).starts_with(Utf8Bom) ? Utf8Bom.size() : 0;
    // pugixml's decoding of the five named entities is ours; numeric
    // references are not (it makes them UTF-8), so texts with any are
    // decoded by our rule.
    const bool numericReferences = HasNumericReference(text);
    auto tree = std::make_unique<TXmlTree>(std::move(text));
    std::string& parsed = tree->Text();
    // UTF-8 is named even for ANSI text: it keeps pugixml from guessing an encoding and converting
    // the buffer, so the bytes stay as they are.
    const pugi::xml_parse_result result = tree->Document().load_buffer_inplace(
        parsed.data() + start, parsed.size() - start,
        numericReferences ? ParseOptions : ParseOptions | pugi::parse_escapes, pugi::encoding_utf8);
    // Tested before the general failure, which this status also counts as, so that a missing root
    // is not reported as a syntax error at some position.
    if (result.status == pugi::status_no_document_element) {
        throw EXmlError("No root element found in xml");
    }
    if (!result) {
        // The mark's length is added back, so the offset counts from the first byte of the
        // original text.
        RaiseSyntaxError(result, original(), start + result.offset, source);
    }
    const bool fromUtf8 = start > 0 || DeclaresUtf8(tree->Document());
    AddNodes(*tree, {fromUtf8, numericReferences}, source);
    return tree;
}

}  // namespace

namespace XmlReader {

std::unique_ptr<TXmlTree> ReadText(std::string_view text) {
    return Parse(std::string(text), {}, [text] { return std::string(text); });
}

std::unique_ptr<TXmlTree> ReadFile(const std::string& fileName) {
    // The second read happens only after a syntax error, which spares a copy of the text for files
    // that parse.
    return Parse(FileBytes::Read(fileName), fileName,
                 [&fileName] { return FileBytes::Read(fileName); });
}

}  // namespace XmlReader
