/*
 * Decodes the line asked for into the shared FLine, reusing it while the index stays the same.
 */
#include "addin/outtools/ToolBatchLines.h"

const TToolLine& TToolBatchLines::Decoded(std::size_t index) const {
    if (index != FDecoded) {
        const TToolLineRing::TLine line = FRing.At(index);
        TToolOutputLines::DecodeInto(line.Bytes, line.Cut, FFolder, FLine);
        FDecoded = index;
    }
    return FLine;
}
