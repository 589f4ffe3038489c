#pragma once
// The line breaks of a text, each line's own: LF, CR LF or a lone CR.

#include <cstdint>
#include <string>
#include <vector>

enum class TLineBreak : std::uint8_t { Lf, CrLf, Cr };

namespace LineBreaks {

// Turns every break of `text` into one LF and returns the breaks it had,
// in order: one per LF of the result.
std::vector<TLineBreak> Split(std::u16string& text);

// The break most lines of `breaks` end in; `none` when there is no break.
// A tie goes to the one that comes first in the text.
TLineBreak MostCommon(const std::vector<TLineBreak>& breaks, TLineBreak none);

std::u16string_view Units(TLineBreak lineBreak);

// As the status bar shows it: "LF", "CR LF", "CR".
const char* Name(TLineBreak lineBreak);

}  // namespace LineBreaks
