/*
 * Builds documents through Root, NodeNew and the attribute writers, then checks the exact text
 * from WriteToString or the error it raises. Bad names and excessive nesting are accepted while
 * the tree is built and refused when it is written. The later tests hold that check against the
 * reader: what the reader refuses must not be written, and what is written must read back.
 * SaveToFile has to leave the old file whole when it refuses.
 */
#include "platform/xml/NativeXml.h"

#include "platform/xml/XmlReader.h"
#include "support/RaisedMessage.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <fstream>

namespace {

// windows-1252 is declared although names and values are GBK bytes; the reader takes text with
// this declaration as it stands.
const std::string Declaration = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n";

// Attributes are written in the order in which they are set here, and the expected texts rely on
// it.
void AddTool(TXmlNode* root, const std::string& name, const std::string& path,
             const std::string& shortCut) {
    TXmlNode* tool = root->NodeNew("OutTools");
    tool->WriteAttributeString("ToolName", name);
    tool->WriteAttributeString("ToolPath", path);
    tool->WriteAttributeString("ShortCut", shortCut);
}

// The root keeps both tags even without children, unlike an empty element below it, which ends in
// />.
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

// Replacing the ampersand after the quotes would turn &quot; into &amp;quot;. The &amp; in the
// tool name is raw text, so it becomes &amp;amp; and reads back as &amp;.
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

// GBK names whose second byte is no name character, "?" for a character GBK
// lacks, and names that break the syntax: what the reader refuses is never
// written.
const std::string NoNames[] = {
    "",  "1a",  "-a",       ".a",       "a b",      "a=b",       "a>",
    "?", "a?b", "\x81\x40", "\x81\x5B", "\x9C\x5C", "a\x9C\x5C",
};

// NodeNew and WriteAttributeString take the bad name without an error; it is WriteToString that
// raises one. Each name is tried as an element and as an attribute in separate documents, so that
// one refusal cannot hide the other.
TEST(XmlWriterTest, NamesTheReaderRefusesAreNotWritten) {
    for (const std::string& name : NoNames) {
        SCOPED_TRACE(name);
        TNativeXml element("Root");
        element.Root()->NodeNew(name);
        EXPECT_EQ("Cannot write xml: \"" + name + "\" is no valid element name",
                  RaisedMessage<EXmlError>([&] { element.WriteToString(); }));
        TNativeXml attribute("Root");
        attribute.Root()->NodeNew("OutTools")->WriteAttributeString(name, "v");
        EXPECT_EQ("Cannot write xml: \"" + name + "\" is no valid attribute name",
                  RaisedMessage<EXmlError>([&] { attribute.WriteToString(); }));
        // The rule is the reader's.
        EXPECT_THROW(XmlReader::ReadText("<Root><" + name + "/></Root>"), EXmlError);
        // The names fail here for different reasons: with "a b" the reader meets an attribute a
        // that has no value, and with "a>" the tag ends before the equals sign.
        EXPECT_THROW(XmlReader::ReadText("<Root " + name + "=\"v\"/>"), EXmlError);
    }
}

// The pair 0x81 0x41 is the counterpart of the refused 0x81 0x40: its second byte is the letter A,
// which may stand in a name. Each name is used for an element and its attribute at once.
TEST(XmlWriterTest, NamesTheReaderTakesAreWrittenAndReadBack) {
    for (const std::string name : {"a", "_a", ":a", "a-1.b:c", "工具", "\x81\x41"}) {
        SCOPED_TRACE(name);
        TNativeXml xml("Root");
        xml.Root()->NodeNew(name)->WriteAttributeString(name, "v");
        TNativeXml back("Root");
        back.ReadFromString(xml.WriteToString());
        EXPECT_EQ(back.Root()->Nodes(0)->Name(), name);
        EXPECT_EQ(back.Root()->Nodes(0)->ReadAttributeString(name), "v");
    }
}

// 淺 in a UTF-8 file becomes 0x9C 0x5C in GBK, the emoji GBK's "?".
TEST(XmlWriterTest, NamesReadFromUtf8ThatGbkCannotSpellAreRefusedAndTheFileKept) {
    // Both names are valid in UTF-8, so loading succeeds, and the conflict appears when their GBK
    // form has to be written.
    for (const std::string name : {"\xE6\xB7\xBA", "\xF0\x9F\x98\x80"}) {
        TemporaryFolder folder;
        const std::string file = folder.File("OutToolsCfg.cfg");
        const std::string text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OutToolsCfg " + name + "=\"1\"/>\n";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is loaded.
        std::ofstream(file, std::ios::binary) << text;
        TNativeXml xml("OutToolsCfg");
        xml.LoadFromFile(file);
        // The name has to be refused before the old contents are touched; a file truncated first
        // would fail the comparison below.
        EXPECT_THROW(xml.SaveToFile(file), EXmlError);
        EXPECT_EQ(TemporaryFolder::Contents(file), text);
    }
}

TEST(XmlWriterTest, NestingTheReaderRefusesIsNotWritten) {
    TNativeXml xml("Root");
    TXmlNode* node = xml.Root();
    // The root is level 1, so starting at 1 adds 255 elements for a limit of 256, and node ends as
    // the deepest one.
    for (int level = 1; level < XmlReader::DeepestNesting; ++level) {
        node = node->NodeNew("e");
    }
    // Reading back the deepest permitted document shows that writer and reader share one limit.
    // The element added afterwards is level 257.
    TNativeXml back("Root");
    back.ReadFromString(xml.WriteToString());
    node->NodeNew("e");
    EXPECT_EQ("Cannot write xml: elements nested deeper than 256 levels",
              RaisedMessage<EXmlError>([&] { xml.WriteToString(); }));
}

}  // namespace
