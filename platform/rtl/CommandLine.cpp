/*
 * Splits a command line into arguments and writes arguments so that splitting gives them back.
 * Split makes one pass, carrying whether an argument has begun and whether a quote is open. Quote
 * applies the same rules in reverse, and Join strings its results together. Split and Quote step
 * by AnsiText::CharSize, so a two-byte character is copied whole and its second byte is not tested
 * as a quote or backslash.
 */
#include "platform/rtl/CommandLine.h"

#include "platform/rtl/AnsiText.h"

namespace CommandLine {

namespace {

// A lead byte standing alone would take a backslash written after it as its
// trail byte.
bool TakesBackslash(char lone) {
    const char pair[] = {lone, '\\'};
    return AnsiText::CharSize(std::string_view(pair, 2), 0) == 2;
}

}  // namespace

TArguments Split(std::string_view line) {
    TArguments result;
    std::string current;
    // Kept apart from current.empty(), so that "" on the line still yields an empty argument.
    bool inArgument = false;
    bool quoted = false;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (AnsiText::CharSize(line, i) == 2) {
            current.append(line.substr(i, 2));
            inArgument = true;
            i += 2;
        } else if (c == '\\') {
            std::size_t count = 0;
            while (i < line.size() && line[i] == '\\') {
                ++count;
                ++i;
            }
            const bool beforeQuote = i < line.size() && line[i] == '"';
            // Three backslashes and a quote give one backslash and a literal quote. Two give one
            // backslash, and the quote is left for the next turn, where it opens or closes.
            current.append(beforeQuote ? count / 2 : count, '\\');
            if (beforeQuote && count % 2 == 1) {
                current += '"';
                ++i;
            }
            inArgument = true;
        } else if (c == '"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                current += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
            inArgument = true;
            ++i;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArgument) {
                result.Arguments.push_back(std::move(current));
                current.clear();
                inArgument = false;
            }
            ++i;
        } else {
            current += c;
            inArgument = true;
            ++i;
        }
    }
    if (inArgument) {
        result.Arguments.push_back(std::move(current));
    }
    result.OpenQuote = quoted;
    return result;
}

std::string Quote(std::string_view argument) {
    // Backslashes alone need no quotes, being literal unless a quote follows. An empty argument
    // does, or Split would see nothing.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos) {
        return std::string(argument);
    }
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    bool afterLoneLead = false;
    for (std::size_t i = 0, size = 0; i < argument.size(); i += size) {
        size = AnsiText::CharSize(argument, i);
        const char c = argument[i];
        if (size == 1 && c == '"') {
            if (afterLoneLead) {
                // A backslash here would be read as the lead byte's trail;
                // inside quotes "" is a quote as well.
                quoted += '"';
            } else {
                // The backslashes before it, and the quote itself, escaped.
                quoted.append(backslashes + 1, '\\');
            }
        }
        // Counts only the run directly before the next character: for a\" the count is 1 at the
        // quote, so two more are added and Split reads three as a backslash and a quote.
        backslashes = size == 1 && c == '\\' ? backslashes + 1 : 0;
        afterLoneLead = size == 1 && TakesBackslash(c);
        quoted.append(argument.substr(i, size));
    }
    // Before the closing quote, backslashes are read in pairs.
    quoted.append(backslashes, '\\');
    quoted += '"';
    return quoted;
}

std::string Join(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) {
            line += ' ';
        }
        line += Quote(argument);
    }
    return line;
}

}  // namespace CommandLine
