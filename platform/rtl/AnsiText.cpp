/*
 * Steps through GBK text by whole characters, so that lower-casing never alters a trail byte.
 */
#include "platform/rtl/AnsiText.h"

namespace AnsiText {

std::size_t CharSize(std::string_view text, std::size_t at) {
    // `at` must lie inside the text.
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x81 || lead > 0xFE || at + 1 >= text.size()) {
        return 1;
    }
    const auto trail = static_cast<unsigned char>(text[at + 1]);
    return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    // In C4 41 the step of 2 passes over 41, an 'A' by value.
    for (std::size_t at = 0; at < lower.size(); at += CharSize(lower, at)) {
        char& c = lower[at];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

}  // namespace AnsiText
