#pragma once
// Takes a fuzz input apart into the small choices and texts a structured
// harness builds from; past the end every choice is 0 and every text empty.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

class FuzzReader {
public:
    FuzzReader(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}

    bool AtEnd() const { return FAt >= FSize; }

    int Byte() { return AtEnd() ? 0 : FData[FAt++]; }
    // One of `count` choices.
    int Choice(int count) { return Byte() % count; }

    // A text of up to 63 bytes, or up to 16,383 when its length byte says
    // so: long texts are rare in the input but reachable.
    std::string Text() {
        const int first = Byte();
        std::size_t length = first & 0x3F;
        if (first & 0x40) {
            length = length << 8 | static_cast<std::size_t>(Byte());
        }
        length = std::min(length, FSize - std::min(FAt, FSize));
        std::string text(reinterpret_cast<const char*>(FData + FAt), length);
        FAt += length;
        return text;
    }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FAt = 0;
};
