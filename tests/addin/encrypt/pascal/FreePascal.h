#pragma once
// Free Pascal in Delphi mode for the tests of the shipped Pascal units and of
// the lines the encryption tool writes: a program is compiled against the
// units in the build's bin/pascal, in a temporary folder, and run. fpc must be
// on PATH (scripts/install-deps installs it): without it these tests fail
// and say so, they never skip.

#include "addin/encrypt/ElAES.h"
#include "platform/rtl/SysUtils.h"

#include <string>
#include <vector>

namespace FreePascal {

// A program that uses SysUtils and `units` (comma-separated) and runs
// `statements`, which may use:
//   S: AnsiString          a variable;
//   Bytes('4142')          the bytes of hexadecimal digits;
//   Put(Text)              writes Text's bytes as one line of hexadecimal digits;
//   PutError(E)            writes "<class name>: <message>" as such a line.
// Lines end with CR LF, as in a Delphi source file.
std::string Program(const std::string& units, const std::string& statements);

// `Bytes('...')` for any bytes, split over lines that Delphi would take.
std::string BytesExpression(const std::string& bytes);

// A statement that assigns `expression` to S and puts it, or puts the
// error it raises.
std::string PutOrError(const std::string& expression);

// Compiles `source` with `fpc -Mdelphi` in a fresh folder, runs it and
// returns the lines it put, as bytes. A program that does not compile or
// fails is a test failure that shows the compiler's or the program's words.
std::vector<std::string> Run(const std::string& source);

// What fpc says (warnings and errors) when compiling the shipped unit `unit`
// with the extra options; empty when fpc says nothing of note.
std::string UnitWarnings(const std::string& unit, std::vector<std::string> options);

// The text of a shipped unit.
std::string UnitSource(const std::string& unit);

// What a unit uses beyond Delphi 7 Pascal: units other than SysUtils,
// Classes and the shipped ones, and language features of later versions.
std::vector<std::string> BeyondDelphi7(const std::string& source);

// What a call of a C++ unit gives, as PutOrError puts the same call of a
// Pascal unit: its result, or "<class name>: <message>" of its error.
template <class Call>
std::string Outcome(Call call) {
    try {
        return call();
    } catch (const EAESError& e) {
        return "EAESError: " + e.Message();
    } catch (const EReadError& e) {
        return "EReadError: " + e.Message();
    } catch (const EConvertError& e) {
        return "EConvertError: " + e.Message();
    } catch (const Exception& e) {
        return "Exception: " + e.Message();
    }
}

}  // namespace FreePascal
