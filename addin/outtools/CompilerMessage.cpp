/*
 * Reads one output line by trying the known forms in turn: make's, a Pascal keyword at the start,
 * a Pascal place, then GCC's place. The first form that yields a kind wins, and a parser that does
 * not recognise the line returns an empty message, which lets the next one try. The file name in a
 * result is a view into the caller's text, so that text must outlive the result.
 */
#include "addin/outtools/CompilerMessage.h"

#include <array>
#include <utility>

namespace {

using TKind = TCompilerMessage::TKind;

struct TKeyword {
    std::string_view Text;
    TKind Kind;
};

// Free Pascal's and Delphi's words, after the place or alone at the start.
constexpr std::array<TKeyword, 5> kPascalKinds{{
    {"Error:", TKind::Error},
    {"Fatal:", TKind::Error},
    {"Warning:", TKind::Warning},
    {"Note:", TKind::Note},
    {"Hint:", TKind::Note},
}};

// GCC's and Clang's, after "file:line[:column]: ".
constexpr std::array<TKeyword, 4> kGccKinds{{
    {"error:", TKind::Error},
    {"fatal error:", TKind::Error},
    {"warning:", TKind::Warning},
    {"note:", TKind::Note},
}};

// The comparison minds case, which keeps the Pascal "Error:" apart from GCC's "error:".
template <std::size_t N>
TKind KindAt(std::string_view text, const std::array<TKeyword, N>& keywords) {
    for (const TKeyword& keyword : keywords) {
        if (text.starts_with(keyword.Text)) {
            return keyword.Kind;
        }
    }
    return TKind::None;
}

// A positive decimal number at `pos`, which moves past its digits; 0 for
// none and for one too long to be a line.
int Number(std::string_view text, std::size_t& pos) {
    // Nine digits reach 999999999 at most, which fits an int.
    constexpr std::size_t kMaxDigits = 9;
    long value = 0;
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        if (++pos - start > kMaxDigits) {
            return 0;
        }
    }
    return static_cast<int>(value);
}

// "file(line[,column]) Kind: …"
TCompilerMessage ParsePascal(std::string_view line) {
    // Looks for the last '(' before the first ") ", so in "a(1).pas(12) Error: x" the place is
    // (12) and the file "a(1).pas".
    const std::size_t open = line.rfind('(', line.find(") "));
    if (open == std::string_view::npos || open == 0) {
        return {};
    }
    std::size_t pos = open + 1;
    const int number = Number(line, pos);
    int column = 0;
    if (number > 0 && pos < line.size() && line[pos] == ',') {
        ++pos;
        column = Number(line, pos);
        if (column == 0) {
            return {};
        }
    }
    if (number == 0 || !line.substr(pos).starts_with(") ")) {
        return {};
    }
    const TKind kind = KindAt(line.substr(pos + 2), kPascalKinds);
    if (kind == TKind::None) {
        return {};
    }
    return {kind, line.substr(0, open), number, column};
}

// "file:line[:column]: kind: …", the file without blanks at its ends.
TCompilerMessage ParseGcc(std::string_view line) {
    for (std::size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0;
         colon = line.find(':', colon + 1)) {
        std::size_t pos = colon + 1;
        const int number = Number(line, pos);
        if (number == 0 || pos >= line.size() || line[pos] != ':') {
            continue;
        }
        ++pos;
        std::size_t after = pos;
        int column = Number(line, after);
        if (column > 0 && after < line.size() && line[after] == ':') {
            pos = after + 1;
        } else {
            // Without a second number and its colon, `pos` stays behind the line number's colon,
            // as "a.c:12: error:" needs.
            column = 0;
        }
        if (pos >= line.size() || line[pos] != ' ') {
            continue;
        }
        const TKind kind = KindAt(line.substr(pos + 1), kGccKinds);
        const std::string_view file = line.substr(0, colon);
        // A file name starts with no blank and holds no ": ", which a
        // message's own text does.
        if (kind == TKind::None || file.front() == ' ' ||
            file.find(": ") != std::string_view::npos) {
            // The first colon with a line number and a blank behind it settles the line; later
            // ones are not tried.
            return {};
        }
        return {kind, file, number, column};
    }
    return {};
}

// "make: *** …" and "make[2]: *** …", with "[file:line: target]" when make
// names the rule that failed.
TCompilerMessage ParseMake(std::string_view line) {
    // Parse has checked that the line starts with "make", so position 4 is within it or at its
    // end; substr would throw on a shorter line.
    std::size_t pos = 4;
    if (line.size() > pos && line[pos] == '[') {
        pos = line.find("]", pos);
        if (pos == std::string_view::npos) {
            return {};
        }
        ++pos;
    }
    if (!line.substr(pos).starts_with(": *** ")) {
        return {};
    }
    TCompilerMessage message{TKind::Error};
    std::string_view rest = line.substr(pos + 6);
    if (rest.starts_with('[')) {
        const std::size_t colon = rest.find(':');
        std::size_t number = colon == std::string_view::npos ? colon : colon + 1;
        const int ruleLine = number == std::string_view::npos ? 0 : Number(rest, number);
        if (ruleLine > 0 && number < rest.size() && rest[number] == ':') {
            message.File = rest.substr(1, colon - 1);
            message.Line = ruleLine;
        }
    }
    return message;
}

}  // namespace

TCompilerMessage TCompilerMessage::Parse(std::string_view line) {
    if (line.empty()) {
        return {};
    }
    if (line.starts_with("make")) {
        // A source file's name may start like this too: "makefile.c:3:1: error: x" fails in
        // ParseMake and goes on to ParseGcc.
        if (TCompilerMessage message = ParseMake(line); message.Kind != TKind::None) {
            return message;
        }
    }
    if (const TKind kind = KindAt(line, kPascalKinds); kind != TKind::None) {
        return {kind};
    }
    if (TCompilerMessage message = ParsePascal(line); message.Kind != TKind::None) {
        return message;
    }
    return ParseGcc(line);
}
