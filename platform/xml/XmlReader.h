#pragma once
// Turns the text of a configuration file into its element tree. pugixml
// checks the syntax; names and values are taken as written and decoded by
// our own entity rule, so the bytes of an ANSI file reach the tree unchanged.

#include "platform/xml/NativeXml.h"

#include <memory>
#include <string>
#include <string_view>

namespace XmlReader {

// The root element with its element descendants; comments, text and
// processing instructions are passed over. A text declared as UTF-8 or
// starting with a UTF-8 byte-order mark is turned into ANSI. Raises
// EXmlError; source names the file in the message, empty for a text.
std::unique_ptr<TXmlNode> Read(std::string_view text, std::string_view source);

}  // namespace XmlReader
