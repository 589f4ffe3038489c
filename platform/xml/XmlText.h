#pragma once
// How attribute values and names are spelled in the configuration document:
// escaping on write, entity decoding on read, and name comparison. Texts are
// ANSI (GBK) bytes.

#include <string>
#include <string_view>

namespace XmlText {

// Appends value with & < > ' " written as their five named entities.
void AppendEscaped(std::string& out, std::string_view value);

// The five named entities and numeric references (decimal or &#x hex)
// below 255 become single bytes; larger references become their GBK bytes
// ("?" where GBK lacks the character). Anything else stays as written.
std::string DecodeEntities(std::string_view raw);

// Whether the reader takes `name` as an element or attribute name: a letter,
// "_", ":" or a byte of 0x80 and above first, then also digits, "-" and ".".
// A GBK character may be none: its second byte can be "@", "[", "\" ...
bool IsName(std::string_view name);

// Compares names without regard to the case of ASCII letters; the two bytes
// of a GBK character compare exactly.
bool SameName(std::string_view a, std::string_view b);

}  // namespace XmlText
