#pragma once
// Places in a document as the editor interfaces name them: a 1-based line
// and a 1-based column counted in ANSI bytes, or a position counting the
// ANSI bytes before a place, each line break as CR LF.

#include "platform/ota/Editors.h"

class QTextDocument;

namespace EditPositions {

// The document position of a place; a line past the end is the last line,
// a column past its line's end the line's end, one inside a character
// that character's start.
int DocumentPosition(const QTextDocument& document, const TOTAEditPos& place);
TOTAEditPos PlaceOf(const QTextDocument& document, int documentPosition);

// The linear position of a place, taken as DocumentPosition takes it, but
// a line past the end is the end of the text.
int LinearPosition(const QTextDocument& document, const TOTAEditPos& place);
// The document position of a linear one, clamped to the document.
int DocumentPositionOfLinear(const QTextDocument& document, int linear);

}  // namespace EditPositions
