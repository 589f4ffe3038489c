#pragma once
// The storage behind a TNativeXml: the text it was parsed from, pugixml's
// tree, which holds the names and values in that text, and the TXmlNode
// objects over its elements. The nodes live in one pool, so a load of
// thousands of tools allocates them a few at a time; a removed node's
// element leaves pugixml's tree at once, its small TXmlNode stays in the
// pool until the tree goes.

#include "platform/xml/NativeXml.h"

#include <deque>
#include <pugixml.hpp>
#include <string>

namespace XmlTree {

// pugixml reports a failed allocation as false: raise std::bad_alloc then.
void CheckStored(bool stored);

}  // namespace XmlTree

class TXmlTree {
public:
    // text: what the document is parsed from, in place.
    explicit TXmlTree(std::string text = {}) : FText(std::move(text)) {}
    TXmlTree(const TXmlTree&) = delete;
    TXmlTree& operator=(const TXmlTree&) = delete;

    std::string& Text() { return FText; }
    pugi::xml_document& Document() { return FDocument; }
    // The first node added, or null.
    TXmlNode* Root() { return FNodes.empty() ? nullptr : &FNodes.front(); }

    // A node over element, appended to the children of parent (null for the root).
    TXmlNode* Add(pugi::xml_node element, TXmlNode* parent);

private:
    std::string FText;
    pugi::xml_document FDocument;
    std::deque<TXmlNode> FNodes;
};
