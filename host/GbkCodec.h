#pragma once
// GBK, the IDE's ANSI code page, read with GB18030's full tables: every
// two-byte code (the user-defined areas included) and GB18030's four-byte
// codes, each taken only where it writes back to the same bytes; anything
// else is held as bytes (ByteEscape). Decoding then encoding gives back
// every byte string unchanged.

#include <string>
#include <string_view>

namespace GbkCodec {

// Appends the text of `bytes`.
void Decode(std::string_view bytes, std::u16string& out);

// Appends the bytes of `text`; a lone surrogate that holds no byte becomes "?".
void Encode(std::u16string_view text, std::string& out);

}  // namespace GbkCodec
