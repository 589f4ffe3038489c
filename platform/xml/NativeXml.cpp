#include "platform/xml/NativeXml.h"

#include "platform/xml/FileBytes.h"
#include "platform/xml/XmlReader.h"
#include "platform/xml/XmlText.h"
#include "platform/xml/XmlWriter.h"

#include <algorithm>
#include <utility>

namespace {

// Tool elements carry three attributes, the root one: a single allocation.
constexpr std::size_t UsualAttributeCount = 4;

[[noreturn]] void RaiseIndexError(int index) {
    throw Exception(SysUtils::Format("List index out of bounds (%d)", index));
}

bool IsTrueText(char first) {
    return first == 'T' || first == 't' || first == 'Y' || first == 'y';
}

bool IsFalseText(char first) {
    return first == 'F' || first == 'f' || first == 'N' || first == 'n';
}

}  // namespace

TXmlNode::TXmlNode(std::string name) : Name(std::move(name)) {}

TXmlNode* TXmlNode::Nodes(int index) const {
    if (index < 0 || index >= NodeCount()) {
        RaiseIndexError(index);
    }
    return FNodes[index].get();
}

TXmlNode* TXmlNode::NodeNew(std::string name) {
    auto& node = FNodes.emplace_back(std::make_unique<TXmlNode>(std::move(name)));
    node->FParent = this;
    return node.get();
}

void TXmlNode::NodeRemove(TXmlNode* node) {
    const auto found = std::find_if(FNodes.begin(), FNodes.end(),
                                    [node](const auto& child) { return child.get() == node; });
    if (found != FNodes.end()) {
        FNodes.erase(found);
    }
}

void TXmlNode::Delete() {
    if (FParent != nullptr) {
        FParent->NodeRemove(this);
    }
}

const TXmlNode::TXmlAttribute& TXmlNode::AttributeAt(int index) const {
    if (index < 0 || index >= AttributeCount()) {
        RaiseIndexError(index);
    }
    return FAttributes[index];
}

const std::string& TXmlNode::AttributeName(int index) const {
    return AttributeAt(index).Name;
}

const std::string& TXmlNode::AttributeValue(int index) const {
    return AttributeAt(index).Value;
}

void TXmlNode::AttributeAdd(std::string name, std::string value) {
    if (FAttributes.empty()) {
        FAttributes.reserve(UsualAttributeCount);
    }
    FAttributes.push_back({std::move(name), std::move(value)});
}

const TXmlNode::TXmlAttribute* TXmlNode::FindAttribute(std::string_view name) const {
    const auto found = std::find_if(
        FAttributes.begin(), FAttributes.end(),
        [name](const TXmlAttribute& attribute) { return XmlText::SameName(attribute.Name, name); });
    return found == FAttributes.end() ? nullptr : &*found;
}

TXmlNode::TXmlAttribute* TXmlNode::FindAttribute(std::string_view name) {
    return const_cast<TXmlAttribute*>(std::as_const(*this).FindAttribute(name));
}

std::string TXmlNode::ReadAttributeString(std::string_view name,
                                          const std::string& defaultValue) const {
    const TXmlAttribute* attribute = FindAttribute(name);
    if (attribute == nullptr || attribute->Value.empty()) {
        return defaultValue;
    }
    return attribute->Value;
}

bool TXmlNode::ReadAttributeBool(std::string_view name, bool defaultValue) const {
    const TXmlAttribute* attribute = FindAttribute(name);
    if (attribute == nullptr || attribute->Value.empty()) {
        return defaultValue;
    }
    const char first = attribute->Value.front();
    if (IsTrueText(first)) {
        return true;
    }
    if (IsFalseText(first)) {
        return false;
    }
    return defaultValue;
}

void TXmlNode::WriteAttributeString(std::string_view name, std::string value) {
    TXmlAttribute* attribute = FindAttribute(name);
    if (attribute == nullptr) {
        AttributeAdd(std::string(name), std::move(value));
        return;
    }
    attribute->Name = name;
    attribute->Value = std::move(value);
}

void TXmlNode::WriteAttributeBool(std::string_view name, bool value) {
    WriteAttributeString(name, value ? "True" : "False");
}

TNativeXml::TNativeXml(std::string rootName)
    : FRoot(std::make_unique<TXmlNode>(std::move(rootName))) {}

void TNativeXml::LoadFromFile(const std::string& fileName) {
    FRoot = XmlReader::Read(FileBytes::Read(fileName), fileName);
}

void TNativeXml::ReadFromString(const std::string& text) {
    FRoot = XmlReader::Read(text, {});
}

void TNativeXml::SaveToFile(const std::string& fileName) const {
    FileBytes::Replace(fileName, WriteToString());
}

std::string TNativeXml::WriteToString() const {
    return XmlWriter::Write(*FRoot);
}
