#pragma once
// Compiles a generated program with Free Pascal in Delphi mode against the
// Windows and Messages units of pascal/: small units that declare what the
// wizard's programs use, with the types the real units give them, so that a
// syntax, type or quoting fault in a program fails to compile.

#include <string>

namespace FreePascal {

// Empty when `program` (GBK bytes, as the IDE would save them) compiles as
// Project1.dpr; the compiler's messages otherwise.
std::string CompileErrors(const std::string& program);

}  // namespace FreePascal
