/*
 * Appends nodes to a std::deque, which never moves its elements when it grows at the end, so
 * parents can keep raw pointers to them.
 */
#include "platform/xml/XmlTree.h"

#include <new>

namespace XmlTree {

void CheckStored(bool stored) {
    if (!stored) {
        throw std::bad_alloc();
    }
}

}  // namespace XmlTree

TXmlNode* TXmlTree::Add(pugi::xml_node element, TXmlNode* parent) {
    TXmlNode& node = FNodes.emplace_back(*this, element, parent);
    if (parent != nullptr) {
        parent->FNodes.push_back(&node);
    }
    return &node;
}
