#pragma once
// UTF-16 for bytes that are meant to be UTF-8 but need not be: each byte
// that is no part of a valid UTF-8 sequence becomes a lone low surrogate
// (U+DC80..U+DCFF) and turns back into that byte, so every byte string
// survives the way through UTF-16 unchanged.

#include <string>
#include <string_view>

namespace LosslessUtf16 {

std::u16string FromUtf8(std::string_view bytes);
// Lone surrogates other than those of a byte become U+FFFD.
std::string ToUtf8(std::u16string_view units);

}  // namespace LosslessUtf16
