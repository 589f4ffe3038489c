/*
 * Converts between Qt's document positions, counted in UTF-16 units, and the places of the editor
 * interfaces, counted in ANSI bytes. CharsWithin turns bytes into characters and AnsiLength
 * characters into bytes, each within one line. The linear functions add up the lines from the
 * start of the document, so their cost grows with the text before the place.
 */
#include "host/EditPositions.h"

#include "platform/winapi/AnsiQString.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace {

// Qt counts a line break as one position, a linear position as two bytes.
constexpr int kBreakBytes = 2;

int AnsiLength(const QString& text) {
    return static_cast<int>(ToAnsi(text).size());
}

// The characters of `text` whose ANSI bytes fit in `bytes`, a surrogate
// pair counted whole.
int CharsWithin(const QString& text, int bytes) {
    int chars = 0;
    int used = 0;
    while (chars < text.size()) {
        const int width = text.at(chars).isHighSurrogate() && chars + 1 < text.size() ? 2 : 1;
        used += AnsiLength(text.mid(chars, width));
        // If 中 takes two bytes, "a中b" with `bytes` = 2 uses 1, then 3, and stops with one
        // character: the start of 中.
        if (used > bytes) {
            break;
        }
        chars += width;
    }
    return chars;
}

}  // namespace

namespace EditPositions {

int DocumentPosition(const QTextDocument& document, const TOTAEditPos& place) {
    const int line = std::clamp(place.Line, 1, document.blockCount());
    const QTextBlock block = document.findBlockByNumber(line - 1);
    return block.position() + CharsWithin(block.text(), std::max(place.Col - 1, 0));
}

TOTAEditPos PlaceOf(const QTextDocument& document, int documentPosition) {
    const QTextBlock block = document.findBlock(documentPosition);
    const QString before = block.text().left(documentPosition - block.position());
    return {AnsiLength(before) + 1, block.blockNumber() + 1};
}

// A line past the end is the text's end, so that a writer copies it all.
int LinearPosition(const QTextDocument& document, const TOTAEditPos& place) {
    const bool pastEnd = place.Line > document.blockCount();
    const int line = std::clamp(place.Line, 1, document.blockCount());
    int linear = 0;
    QTextBlock block = document.firstBlock();
    for (int number = 1; number < line; ++number, block = block.next()) {
        linear += AnsiLength(block.text()) + kBreakBytes;
    }
    const QString text = block.text();
    const int chars = pastEnd ? text.size() : CharsWithin(text, std::max(place.Col - 1, 0));
    return linear + AnsiLength(text.left(chars));
}

int DocumentPositionOfLinear(const QTextDocument& document, int linear) {
    QTextBlock block = document.firstBlock();
    int before = 0;
    // With lines "ab" and "c", 3 still lies in the first line's break and gives that line's end; 4
    // starts the second. The last block takes whatever is left.
    while (block.next().isValid()) {
        const int length = AnsiLength(block.text()) + kBreakBytes;
        if (linear < before + length) {
            break;
        }
        before += length;
        block = block.next();
    }
    return block.position() + CharsWithin(block.text(), std::max(linear - before, 0));
}

}  // namespace EditPositions
