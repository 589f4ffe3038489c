/*
 * Wraps pugixml elements in nodes that know their parent and their element children, with
 * attribute lookups and edits on top. Removing a child changes both the pugixml element and the
 * node list, which must stay in step. Loading builds a complete new tree before it takes the place
 * of the old one, so a failed load changes nothing, but after a successful one no earlier node
 * pointer may be used. Saving makes the whole text before the file is touched.
 */
#include "platform/xml/NativeXml.h"

#include "platform/xml/FileBytes.h"
#include "platform/xml/XmlReader.h"
#include "platform/xml/XmlText.h"
#include "platform/xml/XmlTree.h"
#include "platform/xml/XmlWriter.h"

#include <algorithm>

namespace {

bool IsTrueText(char first) {
    return first == 'T' || first == 't' || first == 'Y' || first == 'y';
}

bool IsFalseText(char first) {
    return first == 'F' || first == 'f' || first == 'N' || first == 'n';
}

}  // namespace

TXmlNode::TXmlNode(TXmlTree& tree, pugi::xml_node element, TXmlNode* parent)
    : FTree(tree), FElement(element), FParent(parent) {}

TXmlNode* TXmlNode::Nodes(int index) const {
    if (index < 0 || index >= NodeCount()) {
        throw Exception(SysUtils::Format("List index out of bounds (%d)", index));
    }
    return FNodes[index];
}

TXmlNode* TXmlNode::NodeNew(const std::string& name) {
    const pugi::xml_node element = FElement.append_child(name.c_str());
    // pugixml reports a failed append by an empty handle, which must be caught before a node wraps
    // it.
    XmlTree::CheckStored(element);
    return FTree.Add(element, this);
}

void TXmlNode::NodeRemove(TXmlNode* node) {
    // Compared by pointer before anything is read from the node, so null or another parent's child
    // simply matches nothing. The element goes with all below it, so nodes of its descendants are
    // dead too. Later children move down: after removing index 1 of three, the former index 2 is
    // at 1.
    const auto found = std::find(FNodes.begin(), FNodes.end(), node);
    if (found != FNodes.end()) {
        FElement.remove_child(node->FElement);
        FNodes.erase(found);
    }
}

void TXmlNode::Delete() {
    // The root has no parent, so calling this on it does nothing.
    if (FParent != nullptr) {
        FParent->NodeRemove(this);
    }
}

pugi::xml_attribute TXmlNode::FindAttribute(std::string_view name) const {
    for (pugi::xml_attribute attribute = FElement.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        if (XmlText::SameName(attribute.name(), name)) {
            return attribute;
        }
    }
    return {};
}

std::string TXmlNode::ReadAttributeString(std::string_view name,
                                          const std::string& defaultValue) const {
    // A missing attribute is an empty handle whose value() is "", never null, so it can be
    // dereferenced and takes the same path as an empty one.
    const char* value = FindAttribute(name).value();
    return *value == '\0' ? defaultValue : std::string(value);
}

bool TXmlNode::ReadAttributeBool(std::string_view name, bool defaultValue) const {
    // Only the first character counts: "yes" is true and "no" false, while "1", "0" and "" give
    // the default.
    const char first = *FindAttribute(name).value();
    if (IsTrueText(first)) {
        return true;
    }
    if (IsFalseText(first)) {
        return false;
    }
    return defaultValue;
}

void TXmlNode::WriteAttributeString(std::string_view name, std::string_view value) {
    const std::string terminatedName(name);
    pugi::xml_attribute attribute = FindAttribute(name);
    if (attribute) {
        // The name is set again to take the caller's spelling: writing "Path" over "PATH" leaves
        // one attribute, now "Path", in its old place.
        XmlTree::CheckStored(attribute.set_name(terminatedName.c_str()));
    } else {
        attribute = FElement.append_attribute(terminatedName.c_str());
        XmlTree::CheckStored(attribute);
    }
    XmlTree::CheckStored(attribute.set_value(value.data(), value.size()));
}

void TXmlNode::DeleteAttribute(std::string_view name) {
    // Searched from the start each time, because a removed attribute's handle cannot lead to the
    // next one.
    while (const pugi::xml_attribute attribute = FindAttribute(name)) {
        FElement.remove_attribute(attribute);
    }
}

void TXmlNode::WriteAttributeBool(std::string_view name, bool value) {
    WriteAttributeString(name, value ? "True" : "False");
}

TNativeXml::TNativeXml(const std::string& rootName) : FTree(std::make_unique<TXmlTree>()) {
    const pugi::xml_node element = FTree->Document().append_child(rootName.c_str());
    XmlTree::CheckStored(element);
    FTree->Add(element, nullptr);
}

TNativeXml::~TNativeXml() = default;

TXmlNode* TNativeXml::Root() const {
    return FTree->Root();
}

void TNativeXml::LoadFromFile(const std::string& fileName) {
    FTree = XmlReader::ReadFile(fileName);
}

void TNativeXml::ReadFromString(std::string_view text) {
    FTree = XmlReader::ReadText(text);
}

void TNativeXml::SaveToFile(const std::string& fileName) const {
    FileBytes::Replace(fileName, WriteToString());
}

std::string TNativeXml::WriteToString() const {
    return XmlWriter::Write(*Root());
}
