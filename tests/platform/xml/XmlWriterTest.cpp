#include "platform/xml/NativeXml.h"

#include <gtest/gtest.h>

namespace {

const std::string Declaration = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n";

void AddTool(TXmlNode* root, const std::string& name, const std::string& path,
             const std::string& shortCut) {
    TXmlNode* tool = root->NodeNew("OutTools");
    tool->WriteAttributeString("ToolName", name);
    tool->WriteAttributeString("ToolPath", path);
    tool->WriteAttributeString("ShortCut", shortCut);
}

TEST(XmlWriterTest, NewDocumentIsTheDeclarationAndAnEmptyRootWithBothTags) {
    EXPECT_EQ(Declaration + "<OutToolsCfg></OutToolsCfg>\n",
              TNativeXml("OutToolsCfg").WriteToString());
}

TEST(XmlWriterTest, OneToolIsWrittenOnTheRootLine) {
    TNativeXml xml("OutToolsCfg");
    xml.Root()->WriteAttributeBool("ListViewStyleLarge", false);
    AddTool(xml.Root(), "N", "P", "S");
    EXPECT_EQ(Declaration +
                  "<OutToolsCfg ListViewStyleLarge=\"False\">"
                  "<OutTools ToolName=\"N\" ToolPath=\"P\" ShortCut=\"S\"/></OutToolsCfg>\n",
              xml.WriteToString());
}

TEST(XmlWriterTest, ToolsFollowInListOrderWithGbkBytesUnchanged) {
    TNativeXml xml("OutToolsCfg");
    xml.Root()->WriteAttributeBool("ListViewStyleLarge", true);
    AddTool(xml.Root(), "记事本", "C:\\Windows\\notepad.exe", "Ctrl+Alt+N");
    AddTool(xml.Root(), "计算器", "D:\\工具\\calc.exe", "");
    EXPECT_EQ(Declaration +
                  "<OutToolsCfg ListViewStyleLarge=\"True\">"
                  "<OutTools ToolName=\"记事本\" ToolPath=\"C:\\Windows\\notepad.exe\" "
                  "ShortCut=\"Ctrl+Alt+N\"/>"
                  "<OutTools ToolName=\"计算器\" ToolPath=\"D:\\工具\\calc.exe\" ShortCut=\"\"/>"
                  "</OutToolsCfg>\n",
              xml.WriteToString());
}

TEST(XmlWriterTest, ValuesAreEscapedAmpersandFirstAndOtherBytesKept) {
    TNativeXml xml("OutToolsCfg");
    AddTool(xml.Root(), "A&\"B\" <x> 'y' &amp;", "tab\there\r\n", "");
    EXPECT_EQ(Declaration +
                  "<OutToolsCfg><OutTools ToolName=\"A&amp;&quot;B&quot; &lt;x&gt; &apos;y&apos; "
                  "&amp;amp;\" ToolPath=\"tab\there\r\n\" ShortCut=\"\"/></OutToolsCfg>\n",
              xml.WriteToString());
}

TEST(XmlWriterTest, ElementsWithChildrenGetStartAndEndTags) {
    TNativeXml xml("Root");
    xml.Root()->NodeNew("Group")->NodeNew("Item")->WriteAttributeString("a", "1");
    EXPECT_EQ(Declaration + "<Root><Group><Item a=\"1\"/></Group></Root>\n", xml.WriteToString());
}

}  // namespace
