/*
 * Checks the registry tree held in memory: names match whatever their letter case, deletions leave
 * lookup in step with the list, and a copied tree stands apart from its source. The parameterized
 * cases send one pair of names through value lookup, subkey lookup and the bare comparison, which
 * must agree. The plain tests then change a tree step by step and look at it again under other
 * spellings.
 */
#include "platform/winapi/RegHive.h"

#include <gtest/gtest.h>

namespace {

// Name becomes the end of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct NameCase {
    const char* Name;
    const char* A;
    const char* B;
    bool Same;
};

class RegHiveNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(RegHiveNameTest, ValuesAndKeysAreFoundUnderEitherCase) {
    RegHive::Key root;
    root.SetString(GetParam().A, "data");
    root.Create({GetParam().A});
    EXPECT_EQ(root.FindValue(GetParam().B) != nullptr, GetParam().Same);
    EXPECT_EQ(root.FindSubKey(GetParam().B) != nullptr, GetParam().Same);
    EXPECT_EQ(RegHive::SameName(GetParam().A, GetParam().B), GetParam().Same);
}

INSTANTIATE_TEST_SUITE_P(
    Names, RegHiveNameTest,
    testing::Values(NameCase{"AsciiLetterCase", "LsIDETools", "lsidetools", true},
                    NameCase{"DifferentLetters", "a", "b", false},
                    NameCase{"BothEmpty", "", "", true},
                    NameCase{"GreekSigmaAlpha", "\xCE\xA3\xCE\xB1", "\xCF\x83\xCE\x91",
                             true},  // Greek Sigma, alpha
                    NameCase{"FullWidthA", "\xEF\xBC\xA1", "\xEF\xBD\x81",
                             true},                                         // full-width A, a
                    NameCase{"CyrillicZhe", "\xD0\x96", "\xD0\xB6", true},  // Cyrillic Zhe
                    // Bytes that are not UTF-8 are names of their own.
                    NameCase{"DifferentNonUtf8Bytes", "\xFF", "\xFE", false},
                    NameCase{"LetterCaseBeforeANonUtf8Byte", "a\xFF", "A\xFF", true}),
    [](const auto& info) { return std::string(info.param.Name); });

// Deleting shifts the values after it; each must still be found, in order.
TEST(RegHiveTest, DeletingAValueKeepsTheOthersFoundInOrder) {
    RegHive::Key key;
    for (const char* name : {"one", "two", "three", "four"}) {
        key.SetString(name, name);
    }
    EXPECT_TRUE(key.DeleteValue("TWO"));
    EXPECT_FALSE(key.DeleteValue("two"));
    // Overwrites "three" where it stands: its place and first spelling stay, only the data
    // changes.
    key.SetString("Three", "3");
    key.SetString("five", "5");

    std::vector<std::string> names, data;
    for (const RegHive::Value& value : key.Values()) {
        names.push_back(value.Name);
        data.push_back(value.Data);
        // The lookup must give this very element. Once "two" is gone, "three" moves from index 2
        // to 1, and an index left at 2 would give "four".
        EXPECT_EQ(key.FindValue(value.Name), &value);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"one", "three", "four", "five"}));
    EXPECT_EQ(data, (std::vector<std::string>{"one", "3", "four", "5"}));
    EXPECT_EQ(key.FindValue("two"), nullptr);
}

// A copied tree finds its own keys, not the original's.
TEST(RegHiveTest, ACopyFindsItsOwnKeys) {
    RegHive::Key original;
    original.Create({"Software", "Borland"});
    RegHive::Key copy = original;
    copy.Find({"Software", "Borland"})->SetString("v", "copy");
    EXPECT_EQ(original.Find({"Software", "Borland"})->FindValue("v"), nullptr);
    EXPECT_EQ(copy.Find({"software", "BORLAND"})->FindValue("V")->Data, "copy");
    // False means nothing was added: the path exists already under another letter case.
    EXPECT_FALSE(copy.Create({"SOFTWARE", "borland"}));
    EXPECT_EQ(copy.SubKeys().size(), 1u);
}

}  // namespace
