#pragma once
// The encodings a source file comes in, found from its bytes and kept for
// writing it back: a byte-order mark decides; without one, bytes that are
// valid UTF-8 and hold at least one multi-byte sequence are UTF-8, and
// anything else is GBK (GbkCodec). Decoding never loses a byte: what an
// encoding does not take is held as bytes (ByteEscape), so encoding the
// decoded text gives back the bytes it came from.

#include <string>
#include <string_view>

enum class TEncoding { Gbk, Utf8, Utf8Bom, Utf16Le, Utf16Be };

namespace TextEncoding {

TEncoding Detect(std::string_view bytes);

// What a file in the encoding starts with; empty for none.
std::string_view Mark(TEncoding encoding);

// As the status bar shows it: "GBK", "UTF-8", "UTF-8 BOM", "UTF-16LE" ...
const char* Name(TEncoding encoding);

// The text of a whole file's bytes, its mark left out.
std::u16string Decode(std::string_view bytes, TEncoding encoding);

// Appends the bytes of `text`, without a mark. In UTF-16 two held bytes
// make one unit; a held byte without its partner is written as it is only
// at the end of `text` (a file of an odd length), elsewhere as U+FFFD.
void Encode(std::u16string_view text, TEncoding encoding, std::string& out);

}  // namespace TextEncoding
