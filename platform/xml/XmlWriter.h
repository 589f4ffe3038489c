#pragma once
// Writes the configuration document's bytes exactly as the add-in always
// wrote them: the declaration, a line feed, the root element on one line
// (never in empty-element form), a line feed. No byte-order mark, no CR,
// texts as ANSI bytes.

#include "platform/xml/NativeXml.h"

#include <string>

namespace XmlWriter {

std::string Write(const TXmlNode& root);

}  // namespace XmlWriter
