/*
 * Checks the small XML document that holds the tool settings: reading and writing attributes,
 * managing child nodes, and saving to and loading from a file. Tests parse text with
 * ReadFromString or build nodes with NodeNew, change them through the node pointers, and compare
 * WriteToString with the exact expected bytes. Attribute names match whatever their case, and an
 * empty string value reads like a missing one. File errors and bad child indexes arrive as
 * exceptions.
 */
#include "platform/xml/NativeXml.h"

#include "support/CaseName.h"
#include "support/RaisedMessage.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>

namespace {

// Expected at the start of the written text, also when the parsed text had no declaration.
const std::string Declaration = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n";

// A root with the attribute under test; nullptr leaves it out.
TXmlNode* RootWith(TNativeXml& xml, const char* value) {
    // "True" gives <OutToolsCfg ListViewStyleLarge="True"/>. The value goes in unescaped, so cases
    // must not hold quotes or markup. The returned pointer refers into xml, which has to outlive
    // it.
    std::string text = "<OutToolsCfg";
    if (value != nullptr) {
        text += " ListViewStyleLarge=\"" + std::string(value) + "\"";
    }
    xml.ReadFromString(text + "/>");
    return xml.Root();
}

struct BoolCase {
    // Each value is read with both defaults. Equal results mean that the value itself decided;
    // false and true mean that the default came through.
    const char* Value;
    bool WithDefaultFalse;
    bool WithDefaultTrue;
};

// No value: the attribute is missing.
std::string ValueText(const BoolCase& c) {
    return c.Value != nullptr ? c.Value : "Missing";
}

void PrintTo(const BoolCase& c, std::ostream* os) {
    *os << testing::PrintToString(ValueText(c));
}

class ReadBoolTest : public testing::TestWithParam<BoolCase> {};

TEST_P(ReadBoolTest, FirstCharacterDecidesElseTheDefault) {
    TNativeXml xml("OutToolsCfg");
    TXmlNode* root = RootWith(xml, GetParam().Value);
    EXPECT_EQ(GetParam().WithDefaultFalse, root->ReadAttributeBool("ListViewStyleLarge", false));
    EXPECT_EQ(GetParam().WithDefaultTrue, root->ReadAttributeBool("ListViewStyleLarge", true));
}

// T and Y mean true, F and N false, in either case. "1" and "0" are not understood and give the
// default, and so does " True", because the leading space is the first character.
INSTANTIATE_TEST_SUITE_P(Values, ReadBoolTest,
                         testing::Values(BoolCase{"True", true, true}, BoolCase{"true", true, true},
                                         BoolCase{"T", true, true}, BoolCase{"yes", true, true},
                                         BoolCase{"Y", true, true}, BoolCase{"False", false, false},
                                         BoolCase{"f", false, false}, BoolCase{"No", false, false},
                                         BoolCase{"n", false, false}, BoolCase{"1", false, true},
                                         BoolCase{"0", false, true}, BoolCase{" True", false, true},
                                         BoolCase{"", false, true}, BoolCase{nullptr, false, true}),
                         [](const auto& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores. Values such as "" and " True" are not, so they cannot
                             // serve as names directly.
                             return CaseName(info.index, ValueText(info.param));
                         });

TEST(NativeXmlTest, EmptyAndMissingAttributesGiveTheDefault) {
    TNativeXml xml("OutToolsCfg");
    xml.ReadFromString(
        "<OutToolsCfg><OutTools ToolName=\"a\" ShortCut=\"\"/><OutTools ToolName=\"b\"/>"
        "<OutTools toolname=\"c\" SHORTCUT=\"F2\"/></OutToolsCfg>");
    const TXmlNode* empty = xml.Root()->Nodes(0);
    const TXmlNode* missing = xml.Root()->Nodes(1);
    const TXmlNode* otherCase = xml.Root()->Nodes(2);
    EXPECT_EQ("无", empty->ReadAttributeString("ShortCut", "无"));
    EXPECT_EQ("无", missing->ReadAttributeString("ShortCut", "无"));
    // Without a default given, the result is the empty string.
    EXPECT_EQ("", empty->ReadAttributeString("ShortCut"));
    EXPECT_EQ("", missing->ReadAttributeString("ShortCut"));
    EXPECT_EQ("c", otherCase->ReadAttributeString("ToolName"));
    EXPECT_EQ("F2", otherCase->ReadAttributeString("ShortCut", "无"));
}

TEST(NativeXmlTest, WritingReplacesAnAttributeOfAnyCaseWhereItStands) {
    TNativeXml xml("OutToolsCfg");
    // The existing attributes keep their places but take the spelling of the new name: "toolname"
    // stays second and becomes ToolName, and "a" stays first as A. D and E are new and go to the
    // end in the order written. An empty value is stored as A="" and does not remove the
    // attribute.
    xml.ReadFromString("<R a=\"1\" toolname=\"old\" c=\"3\"/>");
    xml.Root()->WriteAttributeString("ToolName", "new");
    xml.Root()->WriteAttributeString("D", "4");
    xml.Root()->WriteAttributeBool("c", true);
    xml.Root()->WriteAttributeBool("E", false);
    xml.Root()->WriteAttributeString("A", "");
    EXPECT_EQ(Declaration + "<R A=\"\" ToolName=\"new\" c=\"True\" D=\"4\" E=\"False\"></R>\n",
              xml.WriteToString());
}

TEST(NativeXmlTest, MissingListStyleStaysMissingThroughToolChanges) {
    const std::string file = Declaration +
                             "<OutToolsCfg><OutTools ToolName=\"N\" ToolPath=\"P\" "
                             "ShortCut=\"S\"/></OutToolsCfg>\n";
    TNativeXml xml("OutToolsCfg");
    xml.ReadFromString(file);
    // Adding and editing tools must not bring in ListViewStyleLarge, or a file without the setting
    // would gain one the user did not choose.
    TXmlNode* added = xml.Root()->NodeNew("OutTools");
    added->WriteAttributeString("ToolName", "N2");
    added->WriteAttributeString("ToolPath", "P2");
    added->WriteAttributeString("ShortCut", "");
    xml.Root()->Nodes(0)->WriteAttributeString("ToolName", "M");
    xml.Root()->Nodes(0)->WriteAttributeString("ShortCut", "Ctrl+A");
    EXPECT_EQ(Declaration +
                  "<OutToolsCfg><OutTools ToolName=\"M\" ToolPath=\"P\" ShortCut=\"Ctrl+A\"/>"
                  "<OutTools ToolName=\"N2\" ToolPath=\"P2\" ShortCut=\"\"/></OutToolsCfg>\n",
              xml.WriteToString());
    // An explicit write does add the attribute, to the root's own tag.
    xml.Root()->WriteAttributeBool("ListViewStyleLarge", true);
    EXPECT_NE(std::string::npos,
              xml.WriteToString().find("<OutToolsCfg ListViewStyleLarge=\"True\"><OutTools"));
}

TEST(NativeXmlTest, NodesAreAppendedRemovedAndFreed) {
    TNativeXml xml("OutToolsCfg");
    TXmlNode* root = xml.Root();
    for (const char* name : {"a", "b", "c", "d"}) {
        root->NodeNew("OutTools")->WriteAttributeString("ToolName", name);
    }
    // From a, b, c, d this removes b, which leaves a, c, d. Index 2 is then d, whose Delete takes
    // it out of its parent, so a and c remain.
    root->NodeRemove(root->Nodes(1));
    root->Nodes(2)->Delete();
    TNativeXml other("Other");
    // A node with another parent is not touched: it stays in its own document, whose count is
    // checked below.
    root->NodeRemove(other.Root()->NodeNew("Stranger"));
    ASSERT_EQ(2, root->NodeCount());
    EXPECT_EQ("a", root->Nodes(0)->ReadAttributeString("ToolName"));
    EXPECT_EQ("c", root->Nodes(1)->ReadAttributeString("ToolName"));
    EXPECT_EQ(1, other.Root()->NodeCount());
    // Index 0 twice removes both, because c moves up once a is gone. The emptied root is still
    // written with a start and an end tag.
    root->NodeRemove(root->Nodes(0));
    root->NodeRemove(root->Nodes(0));
    EXPECT_EQ(Declaration + "<OutToolsCfg></OutToolsCfg>\n", xml.WriteToString());
}

TEST(NativeXmlTest, ChildIndexesOutsideTheListRaise) {
    TNativeXml xml("OutToolsCfg");
    xml.Root()->NodeNew("OutTools");
    // With one child, 0 is the sole valid index. The message carries the index that was asked for.
    EXPECT_EQ("List index out of bounds (1)",
              RaisedMessage<Exception>([&] { xml.Root()->Nodes(1); }));
    EXPECT_THROW(xml.Root()->Nodes(-1), Exception);
}

TEST(NativeXmlTest, SaveAndLoadKeepEveryByte) {
    TemporaryFolder folder;
    TNativeXml xml("OutToolsCfg");
    xml.Root()->WriteAttributeBool("ListViewStyleLarge", false);
    TXmlNode* tool = xml.Root()->NodeNew("OutTools");
    // The ampersand and quotes have to be escaped inside an attribute, and the name is not ASCII;
    // both must come back unchanged.
    tool->WriteAttributeString("ToolName", "记事本 & \"引号\"");
    tool->WriteAttributeString("ToolPath", "/usr/bin/记事本");
    tool->WriteAttributeString("ShortCut", "Ctrl+Shift+F12");
    // The ANSI name reaches the file system as UTF-8.
    const std::string ansiName = folder.File("配置.cfg");
    // The same file name in UTF-8, as it must appear on disk. Looking it up this way shows that
    // SaveToFile converted the ANSI name.
    const auto onDisk = folder.Path() / std::filesystem::path(u8"配置.cfg");
    xml.SaveToFile(ansiName);
    EXPECT_EQ(xml.WriteToString(), TemporaryFolder::Contents(onDisk));

    TNativeXml loaded("OutToolsCfg");
    loaded.LoadFromFile(ansiName);
    EXPECT_EQ("记事本 & \"引号\"", loaded.Root()->Nodes(0)->ReadAttributeString("ToolName"));
    // Saving what was loaded must give the same bytes again, so repeated loading and saving does
    // not alter a file.
    loaded.SaveToFile(ansiName);
    EXPECT_EQ(xml.WriteToString(), TemporaryFolder::Contents(onDisk));
}

TEST(NativeXmlTest, AMissingFileRaisesTheSystemsReason) {
    TemporaryFolder folder;
    const std::string file = folder.File("OutToolsCfg.cfg");
    TNativeXml xml("OutToolsCfg");
    EXPECT_EQ("Cannot open file \"" + file + "\". " + std::strerror(ENOENT),
              RaisedMessage<EFOpenError>([&] { xml.LoadFromFile(file); }));
    // The document can still be used after the failed load: it has its root, without children.
    EXPECT_EQ(0, xml.Root()->NodeCount());
}

}  // namespace
