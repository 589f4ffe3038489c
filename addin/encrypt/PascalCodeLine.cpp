#include "addin/encrypt/PascalCodeLine.h"

#include "platform/rtl/AnsiText.h"

namespace PascalCodeLine {
namespace {

// The literals of a Pascal string constant whose value is exactly `text`,
// to be joined with '+': quotes doubled, control characters as #nn outside
// the quotes (a line break inside them does not compile), a new literal
// before one would pass 255 characters, never inside a two-byte character.
std::vector<std::string> Literals(const std::string& text) {
    std::vector<std::string> literals(1);
    bool quoted = false;
    std::size_t elements = 0;
    const auto closeQuote = [&] {
        if (quoted) {
            literals.back() += '\'';
            quoted = false;
        }
    };
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t size = AnsiText::CharSize(text, at);
        if (elements + size > MaxLiteralElements) {
            closeQuote();
            literals.emplace_back();
            elements = 0;
        }
        std::string& literal = literals.back();
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < ' ') {
            closeQuote();
            literal += '#' + std::to_string(byte);
        } else {
            if (!quoted) {
                literal += '\'';
                quoted = true;
            }
            literal.append(text, at, size);
            if (byte == '\'') {
                literal += '\'';
            }
        }
        elements += size;
        at += size;
    }
    closeQuote();
    if (literals.back().empty()) {
        literals.back() = "''";
    }
    return literals;
}

// Pieces of the line after which it may be broken, packed into as few lines
// as the limit allows.
std::string JoinLines(const std::vector<std::string>& pieces) {
    std::string result;
    std::size_t lineBytes = 0;
    for (const std::string& piece : pieces) {
        if (lineBytes != 0 && lineBytes + piece.size() > MaxLineBytes) {
            result += "\r\n";
            lineBytes = 0;
        }
        result += piece;
        lineBytes += piece.size();
    }
    return result;
}

}  // namespace

std::string Call(const std::string& function, const std::vector<TArgument>& arguments) {
    // Room for what follows a literal on its line: '+', ',' or ");".
    constexpr std::size_t kTail = 2;
    std::vector<std::string> pieces{function + "("};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const TArgument& argument = arguments[i];
        const std::vector<std::string> literals =
            argument.IsText ? Literals(argument.Value) : std::vector<std::string>{argument.Value};
        if (i != 0) {
            pieces.back() += ',';
            if (pieces.back().size() + literals.front().size() + kTail > MaxLineBytes) {
                pieces.emplace_back();
            }
        }
        for (std::size_t j = 0; j < literals.size(); ++j) {
            if (j != 0) {
                pieces.back() += '+';
                pieces.emplace_back();
            }
            pieces.back() += literals[j];
        }
    }
    pieces.back() += ");";
    return JoinLines(pieces);
}

}  // namespace PascalCodeLine
