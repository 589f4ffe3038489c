#include "platform/vcl/FileFilter.h"

#include <gtest/gtest.h>

namespace {

using FileFilter::Lists;

TEST(FileFilter, ParseGivesDescriptionAndMasksPairs) {
    const auto choices = FileFilter::Parse("可执行文件|*.exe|所有文件(*.*)|*.*");
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].Description, "可执行文件");
    EXPECT_EQ(choices[0].Masks, "*.exe");
    EXPECT_EQ(choices[1].Description, "所有文件(*.*)");
    EXPECT_EQ(choices[1].Masks, "*.*");

    EXPECT_TRUE(FileFilter::Parse("").empty());
    const auto odd = FileFilter::Parse("Text|*.txt;*.log|Other");
    ASSERT_EQ(odd.size(), 2u);
    EXPECT_EQ(odd[0].Masks, "*.txt;*.log");
    EXPECT_EQ(odd[1].Description, "Other");
    EXPECT_EQ(odd[1].Masks, "");
}

TEST(FileFilter, MasksMatchNamesAsWindowsDoes) {
    const struct {
        const char* masks;
        const char* name;
        bool executable;
        bool listed;
    } cases[] = {
        // Every file, also one without a dot or with several.
        {"*.*", "readme", false, true},
        {"*.*", "tool.exe", false, true},
        {"*.*", "archive.tar.gz", false, true},
        {"*.*", ".hidden", false, true},
        {"*", "readme", false, true},
        // Programs: ".exe" in any case, and here every executable file.
        {"*.exe", "tool.exe", false, true},
        {"*.exe", "TOOL.EXE", false, true},
        {"*.EXE", "tool.Exe", false, true},
        {"*.exe", "tool", true, true},
        {"*.exe", "run.sh", true, true},
        {"*.exe", "tool", false, false},
        {"*.exe", "tool.exe.txt", false, false},
        {"*.exe", "exe", false, false},
        // The execute permission counts for "*.exe" only.
        {"*.txt", "tool", true, false},
        // Several masks, blanks around them ignored.
        {"*.txt; *.log", "a.LOG", false, true},
        {"*.txt;*.log", "a.ini", false, false},
        {"", "a.txt", false, false},
        // "?" takes one character, a two-byte one as well.
        {"tool?.exe", "tool1.exe", false, true},
        {"tool?.exe", "tool.exe", false, false},
        {"工具?.txt", "工具箱.txt", false, true},
        {"?.txt", "中.txt", false, true},
        // A mask ending in ".*" also fits the name without extension.
        {"tool.*", "tool", false, true},
        {"tool.*", "tool.cfg", false, true},
        {"tool.*", "tools", false, false},
        // Chinese names compare byte for byte; "癆" and "癮" differ only in
        // the case of their trail byte's letter.
        {"记事本*", "记事本.exe", false, true},
        {"癆*", "癮.txt", false, false},
        {"*癆", "x癮", false, false},
        {"*A*", "癮", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Lists(c.masks, c.name, c.executable), c.listed)
            << c.masks << " / " << c.name << (c.executable ? " (executable)" : "");
    }
}

}  // namespace
