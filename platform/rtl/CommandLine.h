#pragma once
// Command lines as a Windows program reads its own: blanks separate, double
// quotes group and "" inside them is a quote; backslashes are literal except
// before a quote, where each pair is one backslash and an odd one escapes
// it. Lines are ANSI: the trail byte of a GBK character is never a
// backslash, though it may have that value.

#include <string>
#include <string_view>
#include <vector>

namespace CommandLine {

struct TArguments {
    std::vector<std::string> Arguments;
    // A quote was opened and never closed; the last argument ran to the end.
    bool OpenQuote = false;
};

TArguments Split(std::string_view line);

// The argument as Split reads it back, whatever its bytes: quoted only where
// it must be; a quote after a lone lead byte is written "".
std::string Quote(std::string_view argument);
// The arguments quoted and separated by one blank.
std::string Join(const std::vector<std::string>& arguments);

}  // namespace CommandLine
