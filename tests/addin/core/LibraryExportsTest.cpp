// The add-in libraries export their entry point and, so that errors keep
// their type in the host, the type information of the exception classes:
// nothing of the code linked into them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) {
        parts.push_back(part);
    }
    return parts;
}

// The names in the library's dynamic symbol table that it defines.
std::vector<std::string> DefinedDynamicSymbols(const std::string& library) {
    const std::string command = "nm -D --defined-only -P '" + library + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    EXPECT_NE(pipe, nullptr) << command;
    std::string text;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        text += buffer;
    }
    EXPECT_EQ(pclose(pipe.release()), 0) << command;
    std::vector<std::string> names;
    for (const std::string& line : Split(text, '\n')) {
        names.push_back(line.substr(0, line.find(' ')));
    }
    return names;
}

TEST(LibraryExportsTest, OnlyTheEntryPointAndTheExceptionTypesAreExported) {
    // Type information and its name of Exception or a class named E...;
    // the linker's own markers of the data's end.
    const std::regex allowed(
        "INITWIZARD0001|_ZT[IS][0-9]+(Exception|E[A-Z][A-Za-z0-9]*)|__bss_start|_edata|_end");
    for (const std::string library : {LS_ADDIN_7, LS_ADDIN_2007}) {
        SCOPED_TRACE(library);
        const std::vector<std::string> names = DefinedDynamicSymbols(library);
        EXPECT_NE(std::find(names.begin(), names.end(), "INITWIZARD0001"), names.end());
        for (const std::string& name : names) {
            EXPECT_TRUE(std::regex_match(name, allowed)) << name;
        }
    }
}

}  // namespace
