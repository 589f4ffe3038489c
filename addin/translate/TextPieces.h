#pragma once
// A long text in pieces that a translation engine takes whole: cut at the
// last paragraph break that keeps a piece within its bound, else at the last
// sentence end, else at the last blank, else between two characters.

#include <cstddef>
#include <string_view>
#include <vector>

namespace TextPieces {

// One piece: the blanks before and after it, which go back as they were,
// and its text between them, which is translated.
struct TPiece {
    std::string_view Before;
    std::string_view Text;
    std::string_view After;
};

// Consecutive pieces of a UTF-8 text, each of at most `maxBytes` bytes
// (blanks included), together the whole text. An empty text has no pieces.
std::vector<TPiece> Split(std::string_view utf8, std::size_t maxBytes);

}  // namespace TextPieces
