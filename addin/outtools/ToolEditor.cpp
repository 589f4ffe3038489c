/*
 * Finds the word a tool's macros get from the cursor's place in a line of mixed one- and two-byte
 * characters. TokenOf prefers a selection and falls back to WordAt, which works on character
 * indexes so that a two-byte character is never cut.
 */
#include "addin/outtools/ToolEditor.h"

#include "platform/rtl/AnsiText.h"

#include <vector>

namespace {

// GBK's rows A1 to A9 hold its punctuation and symbols.
bool IsWordChar(std::string_view character) {
    const auto first = static_cast<unsigned char>(character[0]);
    if (character.size() == 2) {
        return first < 0xA1 || first > 0xA9;
    }
    return (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') ||
           (first >= '0' && first <= '9') || first == '_';
}

}  // namespace

std::string TEditorState::WordAt(std::string_view line, int col) {
    // Where each character starts; the cursor may sit on a trail byte.
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < line.size(); at += AnsiText::CharSize(line, at)) {
        starts.push_back(at);
    }
    // The line's end closes the last character, so character i spans starts[i] to starts[i + 1].
    // wordChar is false for this index, which stops the scan to the right.
    starts.push_back(line.size());
    const auto wordChar = [&](std::size_t index) {
        return index + 1 < starts.size() &&
               IsWordChar(line.substr(starts[index], starts[index + 1] - starts[index]));
    };
    const std::size_t cursor = col > 0 ? static_cast<std::size_t>(col - 1) : 0;
    std::size_t index = 0;
    // In a line with characters starting at 0, 1, 2 and 4, column 4 is byte 3, a trail byte, and
    // gives index 2.
    while (index + 1 < starts.size() && starts[index + 1] <= cursor) {
        ++index;
    }
    // With "foo (" and column 4 the cursor is on the space, so the step back finds "foo".
    if (!wordChar(index)) {
        if (index == 0 || !wordChar(index - 1)) {
            return {};
        }
        --index;
    }
    std::size_t first = index;
    while (first > 0 && wordChar(first - 1)) {
        --first;
    }
    std::size_t last = index;
    while (wordChar(last + 1)) {
        ++last;
    }
    return std::string(line.substr(starts[first], starts[last + 1] - starts[first]));
}

std::string TEditorState::TokenOf(std::string_view line, int col, std::string_view selection) {
    if (!selection.empty() && selection.find_first_of("\r\n") == std::string_view::npos) {
        return std::string(selection);
    }
    return WordAt(line, col);
}
