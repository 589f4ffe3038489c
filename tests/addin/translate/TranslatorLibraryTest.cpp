// The translator's own library: the add-in libraries load neither the
// network stack nor CLD2 until it is opened, and it exports its two entry
// points alone.

#include "addin/translate/TranslatorLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

std::vector<std::string> OutputLines(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<std::string> lines;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        lines.emplace_back(buffer);
    }
    return lines;
}

// Every library the dynamic loader maps with this one, dependencies of
// dependencies included.
std::vector<std::string> LoadedWith(const std::string& library) {
    return OutputLines("ldd '" + library + "'");
}

TEST(TranslatorLibraryTest, TheAddinLoadsNoNetworkStackAndNoCld2TheTranslatorDoes) {
    for (const char* addin : {LS_ADDIN_7, LS_ADDIN_2007}) {
        const std::vector<std::string> loaded = LoadedWith(addin);
        ASSERT_FALSE(loaded.empty()) << addin;
        EXPECT_THAT(loaded, Not(Contains(HasSubstr("libcurl")))) << addin;
        EXPECT_THAT(loaded, Not(Contains(HasSubstr("libcld2")))) << addin;
    }
    const std::vector<std::string> translator = LoadedWith(LS_TRANSLATOR);
    EXPECT_THAT(translator, Contains(HasSubstr("libcurl")));
    EXPECT_THAT(translator, Contains(HasSubstr("libcld2")));
}

TEST(TranslatorLibraryTest, ExportsItsEntryPointsAlone) {
    std::vector<std::string> names;
    for (const std::string& line :
         OutputLines(std::string("nm -D --defined-only -P '") + LS_TRANSLATOR + "'")) {
        const std::string name = line.substr(0, line.find(' '));
        if (name != "__bss_start" && name != "_edata" && name != "_end") {
            names.push_back(name);
        }
    }
    EXPECT_THAT(names, testing::UnorderedElementsAre(TranslatorLibrary::ShowEntry,
                                                     TranslatorLibrary::WaitEntry));
}

}  // namespace
