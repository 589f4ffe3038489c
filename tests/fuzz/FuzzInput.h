#pragma once
// Splits a fuzz input into the parts a harness passes: a key text and the
// rest, the key's length taken from the first byte.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

struct KeyAndText {
    int Choice = 0;  // the first byte, for harnesses with variants
    std::string Key;
    std::string Text;
};

inline KeyAndText SplitKeyAndText(const std::uint8_t* data, std::size_t size) {
    KeyAndText parts;
    if (size == 0) {
        return parts;
    }
    parts.Choice = data[0];
    const std::size_t keyLength = std::min<std::size_t>(data[0] % 40, size - 1);
    const char* rest = reinterpret_cast<const char*>(data + 1);
    parts.Key.assign(rest, keyLength);
    parts.Text.assign(rest + keyLength, size - 1 - keyLength);
    return parts;
}
