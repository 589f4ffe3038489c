#pragma once
// The XML document that holds the external tools configuration: one root
// element whose element children are the tools, each with text attributes.
// Texts (names, values, paths) are ANSI (GBK) bytes.

#include "platform/vcl/SysUtils.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

LS_DECLARE_EXCEPTION(EXmlError, Exception);

class TXmlNode {
public:
    explicit TXmlNode(std::string name);
    TXmlNode(const TXmlNode&) = delete;
    TXmlNode& operator=(const TXmlNode&) = delete;

    std::string Name;

    // Element children only, in document order.
    int NodeCount() const { return static_cast<int>(FNodes.size()); }
    TXmlNode* Nodes(int index) const;

    // Appends a child element and returns it.
    TXmlNode* NodeNew(std::string name);
    // Removes the child and frees it; a node that is not a child is left alone.
    void NodeRemove(TXmlNode* node);
    // Removes this node from its parent and frees it.
    void Delete();

    int AttributeCount() const { return static_cast<int>(FAttributes.size()); }
    const std::string& AttributeName(int index) const;
    const std::string& AttributeValue(int index) const;
    // Appends without looking for an attribute of that name.
    void AttributeAdd(std::string name, std::string value);

    // An empty or missing attribute gives the default; names compare
    // without regard to case.
    std::string ReadAttributeString(std::string_view name,
                                    const std::string& defaultValue = {}) const;
    // T or Y (either case) first is true, F or N false, anything else the default.
    bool ReadAttributeBool(std::string_view name, bool defaultValue = false) const;
    // Replaces an attribute of that name (any case) where it stands, or appends one.
    void WriteAttributeString(std::string_view name, std::string value);
    // Writes "True" or "False".
    void WriteAttributeBool(std::string_view name, bool value);

private:
    struct TXmlAttribute {
        std::string Name;
        std::string Value;
    };

    // The first attribute of that name (any case), or null.
    const TXmlAttribute* FindAttribute(std::string_view name) const;
    TXmlAttribute* FindAttribute(std::string_view name);
    const TXmlAttribute& AttributeAt(int index) const;

    TXmlNode* FParent = nullptr;
    std::vector<TXmlAttribute> FAttributes;
    std::vector<std::unique_ptr<TXmlNode>> FNodes;
};

class TNativeXml {
public:
    // A declaration of version "1.0", encoding "windows-1252", and an empty
    // root element of that name.
    explicit TNativeXml(std::string rootName);
    TNativeXml(const TNativeXml&) = delete;
    TNativeXml& operator=(const TNativeXml&) = delete;

    TXmlNode* Root() const { return FRoot.get(); }

    // Replace the whole document; on failure it stays as it was.
    void LoadFromFile(const std::string& fileName);
    void ReadFromString(const std::string& text);

    // Rewrites the file whole, through a temporary file beside it.
    void SaveToFile(const std::string& fileName) const;
    std::string WriteToString() const;

private:
    std::unique_ptr<TXmlNode> FRoot;
};
