/*
 * Writes small Pascal programs, has fpc compile them against the shipped units, runs them and
 * hands their output back as bytes. BytesExpression and PutOrError make the pieces, Program sets
 * them into a fixed frame, and Run compiles and starts the result. Results cross the process
 * border as one line of hexadecimal digits each, so any byte survives. Apart from that,
 * UnitWarnings and BeyondDelphi7 check a shipped unit itself, by the compiler's messages and by
 * its source text. Each compilation has a temporary folder of its own.
 */
#include "FreePascal.h"

#include "support/CipherTestText.h"
#include "support/FreePascalCompiler.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>

namespace FreePascal {
namespace {

// LS_BIN_DIR has to be a string literal, since it is joined to "/pascal" at compile time.
const std::string kUnitsFolder = LS_BIN_DIR "/pascal";

// Hexadecimal digits per quoted piece of a Bytes('...') argument.
constexpr std::size_t kDigitsPerLiteral = 200;

// Ends inside the main block, so the statements can follow at once and Program adds the closing
// "end.". Pascal strings count from 1 and "shr" and "and" bind tighter than "+", so the byte $41
// picks Digits[4 + 1] = '4' and Digits[1 + 1] = '1'. An empty text still writes an empty line,
// which keeps results and expected values in step.
const char kPreamble[] =
    "program Check;\r\n"
    "\r\n"
    "{$APPTYPE CONSOLE}\r\n"
    "\r\n"
    "uses\r\n"
    "  SysUtils, %UNITS%;\r\n"
    "\r\n"
    "const\r\n"
    "  Digits: AnsiString = '0123456789ABCDEF';\r\n"
    "\r\n"
    "function Bytes(const Hex: AnsiString): AnsiString;\r\n"
    "var\r\n"
    "  I: Integer;\r\n"
    "begin\r\n"
    "  SetLength(Result, Length(Hex) div 2);\r\n"
    "  for I := 1 to Length(Result) do\r\n"
    "    Result[I] := AnsiChar(StrToInt('$' + Copy(Hex, 2 * I - 1, 2)));\r\n"
    "end;\r\n"
    "\r\n"
    "procedure Put(const Text: AnsiString);\r\n"
    "var\r\n"
    "  Line: AnsiString;\r\n"
    "  I: Integer;\r\n"
    "begin\r\n"
    "  SetLength(Line, 2 * Length(Text));\r\n"
    "  for I := 1 to Length(Text) do\r\n"
    "  begin\r\n"
    "    Line[2 * I - 1] := Digits[Ord(Text[I]) shr 4 + 1];\r\n"
    "    Line[2 * I] := Digits[Ord(Text[I]) and 15 + 1];\r\n"
    "  end;\r\n"
    "  Writeln(Line);\r\n"
    "end;\r\n"
    "\r\n"
    "procedure PutError(E: Exception);\r\n"
    "begin\r\n"
    "  Put(AnsiString(E.ClassName) + ': ' + AnsiString(E.Message));\r\n"
    "end;\r\n"
    "\r\n"
    "var\r\n"
    "  S: AnsiString;\r\n"
    "\r\n"
    "begin\r\n";

// Runs a shell command line; its exit status.
int Shell(const std::string& command) {
    // std::system returns a wait status, not the exit code, so it has to be unpacked. -1 stands
    // for a command that did not exit normally, and callers treat it like any other value but zero
    // as a failure.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Spaces and dollar signs in the path reach the command unchanged. The path must hold no single
// quote itself.
std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// The lines of fpc's words that tell of a problem.
std::string Problems(const std::string& messages) {
    std::istringstream lines(messages);
    std::string result;
    for (std::string line; std::getline(lines, line);) {
        for (const char* mark : {"Warning:", "Error:", "Fatal:"}) {
            if (line.find(mark) != std::string::npos) {
                result += line + "\n";
                // Without the break, a line with two of the marks would be listed twice.
                break;
            }
        }
    }
    return result;
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    // Only the first occurrence is replaced, and there must be one: otherwise find gives npos and
    // replace throws std::out_of_range.
    text.replace(text.find(what), what.size(), with);
    return text;
}

// The source without comments and string literals, which may hold any word.
std::string CodeOnly(const std::string& source) {
    // Whichever form starts first wins, so "//" inside a literal starts no comment and a quote
    // inside a comment starts no literal. 'it''s' is taken as two literals side by side. The space
    // put in keeps a{x}b from becoming the single word ab.
    static const std::regex comment(R"(\{[^}]*\}|\(\*[\s\S]*?\*\)|//[^\n]*|'[^']*')");
    return std::regex_replace(source, comment, " ");
}

}  // namespace

std::string Program(const std::string& units, const std::string& statements) {
    return Replace(kPreamble, "%UNITS%", units) + statements + "end.\r\n";
}

std::string BytesExpression(const std::string& bytes) {
    const std::string hex = CipherTestText::ToHex(bytes);
    // Starting with an empty literal lets every piece begin with "+" and leaves Bytes('') for no
    // bytes at all. 250 bytes are 500 digits, in pieces of 200, 200 and 100.
    std::string expression = "Bytes(''";
    for (std::size_t at = 0; at < hex.size(); at += kDigitsPerLiteral) {
        expression += "+\r\n    '" + hex.substr(at, kDigitsPerLiteral) + "'";
    }
    return expression + ")";
}

// Each expression has its own try block, so one that raises an error still puts exactly one line
// and the next ones run.
std::string PutOrError(const std::string& expression) {
    return "  try\r\n"
           "    S := " +
           expression +
           ";\r\n"
           "    Put(S);\r\n"
           "  except\r\n"
           "    on E: Exception do\r\n"
           "      PutError(E);\r\n"
           "  end;\r\n";
}

std::vector<std::string> Run(const std::string& source) {
    TemporaryFolder folder;
    const std::string program = folder.File("check.pas");
    TemporaryFolder::Put(program, source);
    const FreePascalCompiler::Outcome compiled =
        FreePascalCompiler::Compile(program, folder.Path().string(), {"-vw", "-Fu" + kUnitsFolder});
    if (!compiled.Compiled) {
        ADD_FAILURE() << "fpc refused the program:\n" << compiled.Messages;
        // ADD_FAILURE does not stop the test, so the caller goes on to compare this empty list
        // with its own.
        return {};
    }
    // Errors raised by the expressions are caught in the program and leave its exit status alone,
    // so another status than zero means that the program itself broke down.
    if (Shell(Quoted(folder.File("check")) + " > " + Quoted(folder.File("out.txt")) + " 2> " +
              Quoted(folder.File("err.txt"))) != 0) {
        ADD_FAILURE() << "the program failed:\n"
                      << TemporaryFolder::Contents(folder.File("err.txt"));
        return {};
    }
    std::istringstream output(TemporaryFolder::Contents(folder.File("out.txt")));
    std::vector<std::string> lines;
    for (std::string line; std::getline(output, line);) {
        lines.push_back(CipherTestText::FromHex(line));
    }
    return lines;
}

std::string UnitWarnings(const std::string& unit, std::vector<std::string> options) {
    TemporaryFolder folder;
    options.insert(options.begin(), "-vw");
    const FreePascalCompiler::Outcome compiled = FreePascalCompiler::Compile(
        kUnitsFolder + "/" + unit + ".pas", folder.Path().string(), options);
    // When fpc did not run, its messages are returned unfiltered: they need not hold any of the
    // marks, and an empty result would look like a unit without warnings.
    return compiled.Ran ? Problems(compiled.Messages) : compiled.Messages;
}

std::string UnitSource(const std::string& unit) {
    return TemporaryFolder::Contents(kUnitsFolder + "/" + unit + ".pas");
}

// Matches words regardless of case and lists language features first, then units. A bare "string"
// is reported while AnsiString is not, because whole words are matched. "<" between two word
// characters counts as a generic type, so a comparison in a unit has to be written a < b and not
// a<b.
std::vector<std::string> BeyondDelphi7(const std::string& source) {
    static const std::set<std::string> allowedUnits = {"sysutils", "classes",  "des",         "aes",
                                                       "elaes",    "encddecd", "lsstrencrypt"};
    // Words and forms that Delphi 7 does not know.
    static const std::regex later(
        R"(\b(string|WideString|generic|specialize|inline|strict|helper|UnicodeString|RawByteString|UInt64|NativeInt|NativeUInt|TBytes)\b|\bfor\s+\w+\s+in\b|\bexit\s*\(|\w<\w)",
        std::regex::icase);
    static const std::regex usesClause(R"(\buses\b([^;]*);)", std::regex::icase);
    static const std::regex name(R"(\w+)");

    const std::string code = CodeOnly(source);
    std::vector<std::string> problems;
    for (std::sregex_iterator it(code.begin(), code.end(), later), end; it != end; ++it) {
        problems.push_back(it->str());
    }
    for (std::sregex_iterator it(code.begin(), code.end(), usesClause), end; it != end; ++it) {
        // The inner iterator points into this string, so it must be a named variable that lives as
        // long as the loop.
        const std::string units = (*it)[1].str();
        for (std::sregex_iterator unit(units.begin(), units.end(), name); unit != end; ++unit) {
            std::string lower = unit->str();
            for (char& c : lower) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            // The allowed names are in lower case, hence the conversion above; the report keeps
            // the spelling of the source.
            if (!allowedUnits.contains(lower)) {
                problems.push_back("uses " + unit->str());
            }
        }
    }
    return problems;
}

}  // namespace FreePascal
