#pragma once
// Writes the configuration document's bytes exactly as the add-in always
// wrote them: the declaration, a line feed, the root element on one line
// (never in empty-element form), a line feed. No byte-order mark, no CR,
// texts as ANSI bytes.

#include "platform/xml/NativeXml.h"

#include <string>

namespace XmlWriter {

// Raises EXmlError, and writes nothing, for a document the reader would
// refuse: a name that is no XML name, or elements nested deeper than
// XmlReader::DeepestNesting.
std::string Write(const TXmlNode& root);

}  // namespace XmlWriter
