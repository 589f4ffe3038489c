#pragma once
// Reads a generated decryption code line back the way a Pascal compiler
// would, so tests can check that the line compiles and what it passes.

#include <cctype>
#include <optional>
#include <string>
#include <vector>

// One argument of a generated code line: its value, and the quoted runs it
// was written as (each run one Pascal literal, '+' between runs).
struct Argument {
    std::string Value;
    std::vector<std::string> Runs;
};

struct CodeLine {
    std::string Function;
    std::vector<Argument> Arguments;
};

// Reads "Unit.Function(argument, ...);" the way a Pascal compiler would:
// each argument is decimal digits or a string expression of literals, where
// a literal is quoted pieces ('' inside stands for one quote) and #nn codes
// written without space, and literals are joined by '+'. The line may go on
// in the next line (CR LF) after a '+' or a ','. Anything else, such as a
// line break inside quotes, makes it nullopt.
class CodeLineReader {
public:
    explicit CodeLineReader(const std::string& line) : FLine(line) {}

    std::optional<CodeLine> Read() {
        CodeLine result;
        const std::size_t open = FLine.find('(');
        if (open == std::string::npos) {
            return std::nullopt;
        }
        result.Function = FLine.substr(0, open);
        FAt = open + 1;
        do {
            std::optional<Argument> argument = ReadArgument();
            if (!argument) {
                return std::nullopt;
            }
            result.Arguments.push_back(*argument);
        } while (TakeAndBreak(','));
        if (!Take(')') || !Take(';') || FAt != FLine.size()) {
            return std::nullopt;
        }
        return result;
    }

private:
    bool Take(char c) {
        if (FAt < FLine.size() && FLine[FAt] == c) {
            ++FAt;
            return true;
        }
        return false;
    }
    // `c`, and a line break after it if there is one.
    bool TakeAndBreak(char c) {
        if (!Take(c)) {
            return false;
        }
        if (FLine.compare(FAt, 2, "\r\n") == 0) {
            FAt += 2;
        }
        return true;
    }
    bool AtDigit() const {
        return FAt < FLine.size() && std::isdigit(static_cast<unsigned char>(FLine[FAt]));
    }

    std::optional<Argument> ReadArgument() {
        Argument argument;
        if (AtDigit()) {
            while (AtDigit()) {
                argument.Value += FLine[FAt++];
            }
            return argument;
        }
        do {
            std::optional<std::string> run = ReadLiteral();
            if (!run) {
                return std::nullopt;
            }
            argument.Value += *run;
            argument.Runs.push_back(*run);
        } while (TakeAndBreak('+'));
        return argument;
    }

    std::optional<std::string> ReadLiteral() {
        std::string value;
        bool any = false;
        while (true) {
            if (Take('\'')) {
                while (true) {
                    if (FAt >= FLine.size() || FLine[FAt] == '\r' || FLine[FAt] == '\n') {
                        return std::nullopt;
                    }
                    if (Take('\'')) {
                        if (!Take('\'')) {
                            break;
                        }
                        value += '\'';
                    } else {
                        value += FLine[FAt++];
                    }
                }
            } else if (Take('#')) {
                if (!AtDigit()) {
                    return std::nullopt;
                }
                int code = 0;
                while (AtDigit()) {
                    code = code * 10 + (FLine[FAt++] - '0');
                }
                value += static_cast<char>(code);
            } else {
                break;
            }
            any = true;
        }
        return any ? std::optional<std::string>(value) : std::nullopt;
    }

    const std::string& FLine;
    std::size_t FAt = 0;
};
