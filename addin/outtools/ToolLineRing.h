#pragma once
// The newest lines of a tool's output as their bytes, the older ones only
// counted: one buffer, each line in it followed by "\n", and one end a
// line, no allocation of its own per line, as a tool may write millions.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TToolLineRing {
public:
    struct TLine {
        std::string_view Bytes;
        std::size_t Cut;  // bytes of the line left out
    };

    // Keeps the newest `max` lines; more may wait until Trim.
    explicit TToolLineRing(std::size_t max) : FMax(max) {}

    // Drops old lines once twice as many as kept wait, or their bytes
    // grow large, so few lines are moved more than once.
    void Add(std::string_view bytes, std::size_t cut);
    // Whole lines as read, each ending in "\n", with one copy for them all.
    // False, and nothing added, when one is longer than `maxLine` bytes.
    bool AddWhole(std::string_view lines, std::size_t maxLine);
    // Gives the newest `max` lines and the count of the others to `to`, and
    // empties this ring, which keeps its memory for the lines to come.
    void TakeInto(TToolLineRing& to);
    // Down to the newest `max` lines.
    void Trim();

    std::size_t Count() const { return FEnds.size(); }
    TLine At(std::size_t index) const;
    // Lines dropped so far.
    std::size_t Dropped() const { return FDropped; }
    bool Empty() const { return FEnds.empty() && FDropped == 0; }
    void Clear();

private:
    void DropFirst(std::size_t count);
    void TrimWhenFull();
    // Where line `index` starts in FBytes.
    std::uint32_t Begin(std::size_t index) const {
        return index == 0 ? 0 : FEnds[index - 1].End + 1;
    }

    struct TEnd {
        std::uint32_t End;  // before the line's "\n"
        std::uint32_t Cut;
    };

    static constexpr std::size_t kMaxWaitingBytes = 2u << 20;

    std::size_t FMax;
    std::string FBytes;
    std::vector<TEnd> FEnds;
    std::size_t FDropped = 0;
};
