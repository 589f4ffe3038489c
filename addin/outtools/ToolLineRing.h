#pragma once
// The newest lines of a tool's output as their bytes, the older ones only
// counted: one buffer and one end a line, no allocation of its own per
// line, as a tool may write millions of them.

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

    // Drops old lines once four times as many as kept wait, or their bytes
    // grow large, so few lines are moved more than once.
    void Add(std::string_view bytes, std::size_t cut);
    void Swap(TToolLineRing& other);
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

    struct TEnd {
        std::uint32_t End;
        std::uint32_t Cut;
    };

    static constexpr std::size_t kMaxWaitingBytes = 8u << 20;

    std::size_t FMax;
    std::string FBytes;
    std::vector<TEnd> FEnds;
    std::size_t FDropped = 0;
};
