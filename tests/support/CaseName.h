#pragma once
// Names for the cases of a parameterised test whose values are texts: the
// case's place and the text's ASCII letters and digits, so a failure says
// which case it was.

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

inline std::string CaseName(std::size_t index, std::string_view text) {
    constexpr std::size_t kLetters = 24;
    std::string letters;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && std::isalnum(byte) && letters.size() < kLetters) {
            letters += c;
        }
    }
    std::string name = "Case" + std::to_string(index);
    return letters.empty() ? name : name + "_" + letters;
}
