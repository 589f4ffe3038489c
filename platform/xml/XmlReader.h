#pragma once
// Turns the text of a configuration file into a document tree whose names
// and values are ANSI text. pugixml checks the syntax; values are taken as
// written and decoded by our own entity rule, so the bytes of an ANSI file
// reach the tree unchanged.

#include "platform/xml/XmlTree.h"

#include <memory>
#include <string>
#include <string_view>

namespace XmlReader {

// Deeper trees are refused rather than risking the stack in the writer,
// which walks the tree recursively.
constexpr int DeepestNesting = 256;

// A tree with its root node and a node for every element below it. A text
// declared as UTF-8 or starting with a UTF-8 byte-order mark is turned into
// ANSI. Raises EXmlError; for a file, the message names it.
std::unique_ptr<TXmlTree> ReadText(std::string_view text);
// Raises EFOpenError too when the file cannot be read.
std::unique_ptr<TXmlTree> ReadFile(const std::string& fileName);

}  // namespace XmlReader
