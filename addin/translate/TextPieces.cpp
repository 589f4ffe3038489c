/*
 * Cuts a long text into pieces of bounded size without losing a byte. Split takes pieces off the
 * front until nothing is left, asking Cut for a length while the rest exceeds the bound, and then
 * parts each piece into its outer blanks and its text. The pieces are views into the caller's
 * text, which must outlive them.
 */
#include "addin/translate/TextPieces.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view Blanks = " \t\r\n";

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where a sentence ends: its mark, followed by a blank in Western texts.
constexpr std::array<std::string_view, 6> SentenceEnds = {
    ". ", "! ", "? ", "\xE3\x80\x82" /* 。 */, "\xEF\xBC\x81" /* ！ */, "\xEF\xBC\x9F" /* ？ */};

// The end of the last sentence inside `window`, 0 for none.
std::size_t LastSentenceEnd(std::string_view window) {
    std::size_t best = 0;
    for (const std::string_view end : SentenceEnds) {
        // Only the mark counts, not the blank after it: in "Hi. You" the end is 3, and the blank
        // opens the next piece.
        const std::string_view mark = end.back() == ' ' ? end.substr(0, 1) : end;
        const std::size_t at = window.rfind(end);
        if (at != std::string_view::npos) {
            best = std::max(best, at + mark.size());
        }
    }
    return best;
}

// The length of the next piece of `rest`, longer than `maxBytes`.
std::size_t Cut(std::string_view rest, std::size_t maxBytes) {
    const std::string_view window = rest.substr(0, maxBytes);
    // A break at the very start is passed over, as it would make a piece of nothing but that
    // break.
    if (const std::size_t paragraph = window.rfind('\n');
        paragraph != std::string_view::npos && paragraph > 0) {
        return paragraph + 1;
    }
    if (const std::size_t sentence = LastSentenceEnd(window); sentence > 0) {
        return sentence;
    }
    if (const std::size_t blank = window.find_last_of(" \t");
        blank != std::string_view::npos && blank > 0) {
        return blank + 1;
    }
    // The rest is longer than maxBytes, so rest[cut] exists. Stepping back from a continuation
    // byte keeps a character whole: "ééé" (6 bytes) with a bound of 3 is cut at 2. Stopping at 1
    // keeps the piece from being empty, so Split moves on.
    std::size_t cut = maxBytes;
    while (cut > 1 && IsContinuationByte(rest[cut])) {
        --cut;
    }
    return cut;
}

}  // namespace

namespace TextPieces {

std::vector<TPiece> Split(std::string_view utf8, std::size_t maxBytes) {
    std::vector<TPiece> pieces;
    while (!utf8.empty()) {
        const std::size_t length = utf8.size() <= maxBytes ? utf8.size() : Cut(utf8, maxBytes);
        std::string_view piece = utf8.substr(0, length);
        utf8.remove_prefix(length);
        // In a piece of blanks alone the search gives npos, which min turns into the size: all of
        // it goes to Before, and Text and After are empty.
        const std::size_t first = std::min(piece.find_first_not_of(Blanks), piece.size());
        const std::string_view before = piece.substr(0, first);
        piece.remove_prefix(first);
        const std::size_t last = piece.find_last_not_of(Blanks);
        const std::size_t kept = last == std::string_view::npos ? 0 : last + 1;
        pieces.push_back({before, piece.substr(0, kept), piece.substr(kept)});
    }
    return pieces;
}

}  // namespace TextPieces
