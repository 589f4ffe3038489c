#pragma once
// The newest lines of a tool's output stream as their bytes, the older ones
// only counted. The stream is read straight into the ring's buffer and each
// line found by its break: nothing is copied or allocated per line, as a
// tool may write millions. A line begun in one read ends in a later one; a
// line longer than kMaxLineBytes keeps its start, and how many bytes it had
// beyond goes with it.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class TToolLineRing {
public:
    static constexpr std::size_t kMaxLineBytes = 4096;

    struct TLine {
        std::string_view Bytes;  // without the break
        std::size_t Cut;         // bytes of the line left out
    };

    // Keeps the newest `max` lines; more may wait until the next Room.
    explicit TToolLineRing(std::size_t max) : FMax(max) {}

    // Where the next read goes, `bytes` or more; lines beyond the newest
    // `max` may go to make it.
    std::span<char> Room(std::size_t bytes);
    // `bytes` were read into Room. Gives the index of the first line they
    // ended: the lines from there to Count() are new.
    std::size_t Commit(std::size_t bytes);
    // The stream ended: a last line without a break is a line too.
    void Finish();
    // Gives the newest `max` lines and the count of the others to `to`.
    // This ring is left with a line begun and its memory, for what comes.
    void TakeInto(TToolLineRing& to);

    std::size_t Count() const { return FEnds.size(); }
    TLine At(std::size_t index) const;
    // Lines dropped so far.
    std::size_t Dropped() const { return FDropped; }
    bool Empty() const { return FEnds.empty() && FDropped == 0; }

private:
    // Where line `index` starts; each line is followed by one byte, its break.
    std::size_t Begin(std::size_t index) const { return index == 0 ? 0 : FEnds[index - 1].End + 1; }
    // Down to the newest `max` lines, moved to the buffer's start.
    void Trim();
    void Reserve(std::size_t capacity);
    // The line begun ends at `end`, where its break is.
    void EndLine(std::size_t end) {
        FEnds.push_back({static_cast<std::uint32_t>(end),
                         static_cast<std::uint32_t>(std::min<std::size_t>(FLineCut, UINT32_MAX))});
        FLineCut = 0;
        FLineStart = end + 1;
    }

    struct TEnd {
        std::uint32_t End;
        std::uint32_t Cut;
    };

    // Ten thousand compiler lines and a few reads: trimming moves little,
    // and reads land in memory the processor still has in its cache, which
    // a larger ring would not (that costs more than the moves).
    static constexpr std::size_t kFirstCapacity = 2u << 20;

    std::size_t FMax;
    std::unique_ptr<char[]> FData;
    std::size_t FCapacity = 0;
    // The whole lines, then the line begun from FLineStart to FSize.
    std::size_t FSize = 0;
    std::size_t FLineStart = 0;
    std::size_t FLineCut = 0;
    std::vector<TEnd> FEnds;
    std::size_t FDropped = 0;
};
