/*
 * Separates a text from the form of its line breaks, so the text can be handled with LF alone
 * while each line's own break stays known. Split does this in one pass, MostCommon sums up its
 * result, and Units and Name turn a break into characters or a label.
 */
#include "host/LineBreaks.h"

#include <array>
#include <cstddef>

namespace LineBreaks {

// Rewrites in place: `kept` never passes `at`, so no unit is overwritten before it is read.
// "a\r\nb\rc" becomes "a\nb\nc" and returns CrLf, Cr.
std::vector<TLineBreak> Split(std::u16string& text) {
    std::vector<TLineBreak> breaks;
    std::size_t kept = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (unit == u'\n') {
            breaks.push_back(TLineBreak::Lf);
        } else if (unit == u'\r') {
            const bool pair = at + 1 < text.size() && text[at + 1] == u'\n';
            breaks.push_back(pair ? TLineBreak::CrLf : TLineBreak::Cr);
            at += pair ? 1 : 0;
        } else {
            text[kept++] = unit;
            continue;
        }
        text[kept++] = u'\n';
    }
    text.resize(kept);
    return breaks;
}

TLineBreak MostCommon(const std::vector<TLineBreak>& breaks, TLineBreak none) {
    if (breaks.empty()) {
        return none;
    }
    // Indexed by the enum's values 0 to 2; a further kind of break needs a larger array.
    std::array<std::size_t, 3> counts{};
    for (const TLineBreak lineBreak : breaks) {
        ++counts[static_cast<std::size_t>(lineBreak)];
    }
    TLineBreak common = breaks.front();
    for (const TLineBreak lineBreak : {TLineBreak::Lf, TLineBreak::CrLf, TLineBreak::Cr}) {
        if (counts[static_cast<std::size_t>(lineBreak)] >
            counts[static_cast<std::size_t>(common)]) {
            common = lineBreak;
        }
    }
    return common;
}

std::u16string_view Units(TLineBreak lineBreak) {
    switch (lineBreak) {
        case TLineBreak::Lf:
            return u"\n";
        case TLineBreak::CrLf:
            return u"\r\n";
        case TLineBreak::Cr:
            return u"\r";
    }
    return {};
}

const char* Name(TLineBreak lineBreak) {
    switch (lineBreak) {
        case TLineBreak::Lf:
            return "LF";
        case TLineBreak::CrLf:
            return "CR LF";
        case TLineBreak::Cr:
            return "CR";
    }
    return "";
}

}  // namespace LineBreaks
