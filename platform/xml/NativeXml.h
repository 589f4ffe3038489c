#pragma once
// The XML document that holds the external tools configuration: one root
// element whose element children are the tools, each with text attributes.
// Texts (names, values, paths) are ANSI (GBK) bytes; a value ends at a NUL.

#include "platform/rtl/SysUtils.h"

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

LS_DECLARE_EXCEPTION(EXmlError, Exception);

class TXmlTree;

class TXmlNode {
public:
    // Made by the document's tree only (TXmlTree::Add).
    TXmlNode(TXmlTree& tree, pugi::xml_node element, TXmlNode* parent);
    TXmlNode(const TXmlNode&) = delete;
    TXmlNode& operator=(const TXmlNode&) = delete;

    std::string_view Name() const { return FElement.name(); }

    // Element children only, in document order.
    int NodeCount() const { return static_cast<int>(FNodes.size()); }
    TXmlNode* Nodes(int index) const;

    // Appends a child element and returns it.
    TXmlNode* NodeNew(const std::string& name);
    // Removes the child and frees its element; a node that is not a child is
    // left alone.
    void NodeRemove(TXmlNode* node);
    // Removes this node from its parent and frees it.
    void Delete();

    // An empty or missing attribute gives the default; names compare
    // without regard to case.
    std::string ReadAttributeString(std::string_view name,
                                    const std::string& defaultValue = {}) const;
    // T or Y (either case) first is true, F or N false, anything else the default.
    bool ReadAttributeBool(std::string_view name, bool defaultValue = false) const;
    // Replaces an attribute of that name (any case) where it stands, or appends one.
    void WriteAttributeString(std::string_view name, std::string_view value);
    // Removes every attribute of that name (any case); none is fine.
    void DeleteAttribute(std::string_view name);
    // Writes "True" or "False".
    void WriteAttributeBool(std::string_view name, bool value);

    // Calls visit(name, value) for each attribute, in order.
    template <typename Visit>
    void ForEachAttribute(Visit visit) const {
        for (pugi::xml_attribute attribute = FElement.first_attribute(); attribute;
             attribute = attribute.next_attribute()) {
            visit(std::string_view(attribute.name()), std::string_view(attribute.value()));
        }
    }

private:
    friend class TXmlTree;

    // The first attribute of that name (any case), or an empty one.
    pugi::xml_attribute FindAttribute(std::string_view name) const;

    TXmlTree& FTree;
    pugi::xml_node FElement;
    TXmlNode* FParent;
    std::vector<TXmlNode*> FNodes;
};

class TNativeXml {
public:
    // A declaration of version "1.0", encoding "windows-1252", and an empty
    // root element of that name.
    explicit TNativeXml(const std::string& rootName);
    ~TNativeXml();
    TNativeXml(const TNativeXml&) = delete;
    TNativeXml& operator=(const TNativeXml&) = delete;

    TXmlNode* Root() const;

    // Replace the whole document; on failure it stays as it was.
    void LoadFromFile(const std::string& fileName);
    void ReadFromString(std::string_view text);

    // Rewrites the file whole, through a temporary file beside it. A document
    // the reader would refuse raises EXmlError and the file stays as it was.
    void SaveToFile(const std::string& fileName) const;
    std::string WriteToString() const;

private:
    std::unique_ptr<TXmlTree> FTree;
};
