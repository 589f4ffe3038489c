/*
 * Keeps the tail of a byte stream in one flat buffer, beside a table of offsets where its lines
 * end. A reader takes space from Room, writes there and tells Commit how much came; Finish closes
 * a last line. Trim and Reserve move the bytes, so a span or line view handed out before them is
 * no longer valid.
 */
#include "addin/outtools/ToolLineRing.h"

#include <algorithm>
#include <climits>
#include <cstring>

std::span<char> TToolLineRing::Room(std::size_t bytes) {
    // Line ends are small, but a flood of empty lines must not pile them up.
    if (FCapacity - FSize < bytes || FEnds.size() > 8 * FMax) {
        Trim();
    }
    if (FCapacity - FSize < bytes) {
        Reserve(std::max({kFirstCapacity, 2 * FCapacity, FSize + bytes}));
    }
    return {FData.get() + FSize, FCapacity - FSize};
}

std::size_t TToolLineRing::Commit(std::size_t bytes) {
    const std::size_t first = FEnds.size();
    // What lies before the old FSize was searched by an earlier call and holds no break after
    // FLineStart.
    std::size_t scanFrom = FSize;
    FSize += bytes;
    while (true) {
        const auto* found =
            static_cast<const char*>(std::memchr(FData.get() + scanFrom, '\n', FSize - scanFrom));
        std::size_t end = found ? found - FData.get() : FSize;
        // Done before the test for a break, so an endless line stays bounded too. A 5000-byte line
        // keeps 4096, adds 904 to FLineCut, and its break moves down to offset 4096 of the line.
        if (end - FLineStart > kMaxLineBytes) {
            // The start is kept; the rest of the line goes as it comes.
            const std::size_t kept = FLineStart + kMaxLineBytes;
            FLineCut += end - kept;
            std::memmove(FData.get() + kept, FData.get() + end, FSize - end);
            FSize -= end - kept;
            end = kept;
        }
        if (!found) {
            break;
        }
        EndLine(end);
        scanFrom = FLineStart;
    }
    return first;
}

void TToolLineRing::Finish() {
    if (FSize > FLineStart || FLineCut != 0) {
        // Room may trim and so change FSize, which is read only afterwards. The byte counted below
        // stands in for the missing break, as Begin expects one after each line.
        Room(1);
        EndLine(FSize);
        ++FSize;
    }
}

void TToolLineRing::TakeInto(TToolLineRing& to) {
    Trim();
    to.FEnds = FEnds;
    // Zeroed first, so that Reserve copies none of the old bytes.
    to.FSize = to.FLineStart = to.FLineCut = 0;
    if (FLineStart != 0) {
        to.Reserve(FLineStart);
        std::memcpy(to.FData.get(), FData.get(), FLineStart);
    }
    to.FSize = to.FLineStart = FLineStart;
    to.FDropped = FDropped;

    if (FSize > FLineStart) {
        std::memmove(FData.get(), FData.get() + FLineStart, FSize - FLineStart);
    }
    // FLineCut stays as it is: it belongs to the line begun, which remains here.
    FSize -= FLineStart;
    FLineStart = 0;
    FEnds.clear();
    FDropped = 0;
}

TToolLineRing::TLine TToolLineRing::At(std::size_t index) const {
    const std::size_t begin = Begin(index);
    return {std::string_view(FData.get() + begin, FEnds[index].End - begin), FEnds[index].Cut};
}

void TToolLineRing::Trim() {
    if (FEnds.size() <= FMax) {
        return;
    }
    const std::size_t count = FEnds.size() - FMax;
    // With FMax 2 and ends 3, 7, 9, count is 1 and begin is 4; the ends left become 3 and 5.
    const std::size_t begin = Begin(count);
    std::memmove(FData.get(), FData.get() + begin, FSize - begin);
    FSize -= begin;
    FLineStart -= begin;
    FEnds.erase(FEnds.begin(), FEnds.begin() + static_cast<std::ptrdiff_t>(count));
    for (TEnd& end : FEnds) {
        end.End -= static_cast<std::uint32_t>(begin);
    }
    FDropped += count;
}

void TToolLineRing::Reserve(std::size_t capacity) {
    if (capacity <= FCapacity) {
        return;
    }
    // Not zeroed: pages a short run never writes are never touched.
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    if (FSize != 0) {
        std::memcpy(data.get(), FData.get(), FSize);
    }
    FData = std::move(data);
    FCapacity = capacity;
}
