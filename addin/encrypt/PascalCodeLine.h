#pragma once
// Unit PascalCodeLine: the line of Pascal source that the encryption tool
// writes for the developer to paste, "Unit.Function(argument,...);". Text
// arguments become string expressions whose value is exactly the text;
// numbers are written as they are.
//
// Delphi 7 and 2007 refuse a string literal of more than 255 characters and
// a source line of more than 1023, so literals are split with '+', and a
// line that would pass 1023 bytes is broken with CR LF after a '+' (after
// the ',' between two arguments only where a literal of the second would
// not fit behind the first). No line of the result passes 1023 bytes.

#include <cstddef>
#include <string>
#include <vector>

namespace PascalCodeLine {

constexpr std::size_t MaxLiteralElements = 255;
constexpr std::size_t MaxLineBytes = 1023;

struct TArgument {
    std::string Value;
    bool IsText;
};

inline TArgument Text(std::string value) {
    return {std::move(value), true};
}
inline TArgument Number(std::string digits) {
    return {std::move(digits), false};
}

std::string Call(const std::string& function, const std::vector<TArgument>& arguments);

}  // namespace PascalCodeLine
