/*
 * Feeds xml text and files to TNativeXml and checks the tree that comes out or the EXmlError that
 * is raised. The tests cover the encoding of the input, the decoding of entities, which parts of a
 * text become nodes, and the place given for malformed input. A read replaces the root made by the
 * constructor, but a failed read must leave the former tree as it was. Plain literals stand for
 * GBK bytes here, while u8 literals supply UTF-8 input.
 */
#include "platform/xml/NativeXml.h"

#include "platform/xml/XmlText.h"

#include "support/CaseName.h"
#include "support/RaisedMessage.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// A u8 literal is UTF-8 whatever charset the plain literals have, and the cast is needed because
// char8_t does not convert to char. The bytes are copied unchanged up to the terminating zero.
std::string Utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

// Three bytes long, so a text that starts with it has its offsets in error messages raised by
// three.
const std::string Bom = "\xEF\xBB\xBF";

// The index counts the root's child elements whatever their names, so a test checks NodeCount
// before it relies on an index.
std::string ToolNameOf(const TNativeXml& xml, int index) {
    return xml.Root()->Nodes(index)->ReadAttributeString("ToolName");
}

// Comparing the two written texts covers names, values and order at once. The tool name holds the
// five characters that need escaping beside GBK ones. The path holds a tab and a line break, which
// the usual XML normalization of attribute values would turn into spaces. The name "Other" must be
// gone after the read.
TEST(XmlReaderTest, ReadsWhatTheAddinWrites) {
    TNativeXml written("OutToolsCfg");
    written.Root()->WriteAttributeBool("ListViewStyleLarge", true);
    TXmlNode* tool = written.Root()->NodeNew("OutTools");
    tool->WriteAttributeString("ToolName", "A&\"B\" <记事本> 'y'");
    tool->WriteAttributeString("ToolPath", "tab\there\r\nC:\\工具\\a.exe");
    TNativeXml read("Other");
    read.ReadFromString(written.WriteToString());
    EXPECT_EQ("OutToolsCfg", read.Root()->Name());
    EXPECT_EQ(written.WriteToString(), read.WriteToString());
}

struct EncodingCase {
    std::string Name;
    std::string Text;
    std::string ExpectedToolName;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.Name;
}

class EncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingTest, NamesAndValuesEndUpAsGbk) {
    TNativeXml xml("OutToolsCfg");
    xml.ReadFromString(GetParam().Text);
    // Asserted rather than expected, because the next line reads node 0.
    ASSERT_EQ(1, xml.Root()->NodeCount());
    EXPECT_EQ(GetParam().ExpectedToolName, ToolNameOf(xml, 0));
}

// Raw UTF-8 characters stand next to a numeric reference, so both conversions must end in the same
// charset. &#x4E2D; is 中 and &amp; is &, which makes the expected name 记事本中&.
const std::string Utf8Tool = Utf8(u8"<OutTools ToolName=\"记事本&#x4E2D;&amp;\"/>");

// The first case declares windows-1252 but holds GBK bytes, which are taken as they stand; the
// writer puts the same declaration on its own GBK output. The others count as UTF-8 through the
// declaration, in either letter case and quote style, through the byte-order mark alone, or
// through both.
INSTANTIATE_TEST_SUITE_P(
    Files, EncodingTest,
    testing::Values(
        EncodingCase{"AnsiAsWritten",
                     "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                     "<OutToolsCfg><OutTools ToolName=\"记事本&#x4E2D;&amp;\"/></OutToolsCfg>\n",
                     "记事本中&"},
        EncodingCase{
            "Utf8Declaration",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><OutToolsCfg>" + Utf8Tool + "</OutToolsCfg>",
            "记事本中&"},
        EncodingCase{
            "Utf8DeclarationLowerCase",
            "<?xml version='1.0' encoding='utf-8'?><OutToolsCfg>" + Utf8Tool + "</OutToolsCfg>",
            "记事本中&"},
        EncodingCase{"Utf8Bom", Bom + "<OutToolsCfg>" + Utf8Tool + "</OutToolsCfg>", "记事本中&"},
        EncodingCase{"Utf8BomAndDeclaration",
                     Bom + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OutToolsCfg>" + Utf8Tool +
                         "</OutToolsCfg>",
                     "记事本中&"}),
    [](const auto& info) { return info.param.Name; });

// Texts without numeric references are decoded by pugixml, texts with some
// by our own rule; both must give what the rule gives.
class NamedEntityTest : public testing::TestWithParam<std::string> {};

// The second round adds an attribute b whose &#65; turns the whole text into one with numeric
// references, so the value of a takes the other decoding path. The value of b itself is not
// compared.
TEST_P(NamedEntityTest, DecodeLikeOurRuleWithOrWithoutNumericReferences) {
    const std::string expected = XmlText::DecodeEntities(GetParam());
    for (const std::string more : {"", " b=\"&#65;\""}) {
        TNativeXml xml("x");
        xml.ReadFromString("<R a=\"" + GetParam() + "\"" + more + "/>");
        EXPECT_EQ(expected, xml.Root()->ReadAttributeString("a")) << "with [" << more << "]";
    }
}

// The values sit where two decoders could disagree: ampersands that start no entity, entities
// without a semicolon, unknown or upper-case names, and an unfinished entity right before a
// complete one. A value such as &amp;lt; would end as < if it were decoded twice.
INSTANTIATE_TEST_SUITE_P(Values, NamedEntityTest,
                         testing::Values("&amp;&lt;&gt;&apos;&quot;", "&amp;lt;&amp;amp;", "a & b",
                                         "&", "x&", "&amp", "&quo", "&a", "&nbsp;", "&AMP;", "&;",
                                         "&&amp;", "&am&amp;", "&ampx;", "&apos&apos;", "&lt&gt;",
                                         "&q&quot;", "&g;&gt", "中&amp;文"),
                         [](const auto& info) { return CaseName(info.index, info.param); });

// The attribute is looked up by its GBK name, so the test fails if values are converted but names
// are not.
TEST(XmlReaderTest, Utf8NamesAreConvertedToo) {
    TNativeXml xml("x");
    xml.ReadFromString(Bom + Utf8(u8"<根><工具 名称=\"值\"/></根>"));
    EXPECT_EQ("根", xml.Root()->Name());
    EXPECT_EQ("工具", xml.Root()->Nodes(0)->Name());
    EXPECT_EQ("值", xml.Root()->Nodes(0)->ReadAttributeString("名称"));
}

// The indexes stay 0, 1 and 2 although comments, text, a CDATA section and a processing
// instruction stand between the elements. The OutTools inside CDATA is text and must not count,
// while Other does count because nodes are taken whatever their name. The last tool has line
// breaks between its attributes.
TEST(XmlReaderTest, OnlyElementsBetweenTheElementsCount) {
    TNativeXml xml("x");
    xml.ReadFromString(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
        "<!-- tools of the team -->\r\n"
        "<OutToolsCfg ListViewStyleLarge=\"True\">\r\n"
        "  <!-- the editor -->\r\n"
        "  <OutTools ToolName=\"one\" ToolPath=\"p1\"/>\r\n"
        "  some text <![CDATA[ <OutTools ToolName=\"not a tool\"/> ]]>\r\n"
        "  <?pi instruction?>\r\n"
        "\t<Other ToolName=\"two\"></Other>\r\n"
        "  <OutTools\r\n      ToolName=\"three\"\r\n      ShortCut=\"F2\" />\r\n"
        "</OutToolsCfg>\r\n"
        "<!-- trailing -->\r\n");
    EXPECT_TRUE(xml.Root()->ReadAttributeBool("ListViewStyleLarge"));
    ASSERT_EQ(3, xml.Root()->NodeCount());
    EXPECT_EQ("one", ToolNameOf(xml, 0));
    EXPECT_EQ("two", ToolNameOf(xml, 1));
    EXPECT_EQ("three", ToolNameOf(xml, 2));
    EXPECT_EQ("F2", xml.Root()->Nodes(2)->ReadAttributeString("ShortCut"));
}

// The constructor's name is not compared with the root of the text; it gives way to the name that
// was read.
TEST(XmlReaderTest, TheRootNameIsNotExamined) {
    TNativeXml xml("OutToolsCfg");
    xml.ReadFromString("<Anything><Tool ToolName=\"x\"/></Anything>");
    EXPECT_EQ("Anything", xml.Root()->Name());
    EXPECT_EQ(1, xml.Root()->NodeCount());
}

class NoRootTest : public testing::TestWithParam<std::string> {};

// A missing root has a message of its own, without the "Error reading xml: " prefix and the place
// that malformed texts get.
TEST_P(NoRootTest, RaisesNoRootElementFound) {
    TNativeXml xml("OutToolsCfg");
    EXPECT_EQ("No root element found in xml",
              RaisedMessage<EXmlError>([&] { xml.ReadFromString(GetParam()); }));
}

INSTANTIATE_TEST_SUITE_P(Texts, NoRootTest,
                         testing::Values("", " \r\n\t", Bom,
                                         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n",
                                         "<!-- only a comment -->"),
                         [](const auto& info) { return CaseName(info.index, info.param); });

// Place is a piece of the message, not the whole of it: a line, an offset, or the reason together
// with the line.
struct MalformedCase {
    std::string Text;
    std::string Place;
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.Text);
}

class MalformedTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedTest, RaisesTheParsersReasonAndPlace) {
    TNativeXml xml("OutToolsCfg");
    const std::string message =
        RaisedMessage<EXmlError>([&] { xml.ReadFromString(GetParam().Text); });
    // The prefix must start the message, hence the position 0; the place may stand anywhere in it.
    EXPECT_EQ(0u, message.find("Error reading xml: ")) << message;
    EXPECT_NE(std::string::npos, message.find(GetParam().Place)) << message;
}

// Lines and columns count from 1 and offsets from 0, so the unclosed <OutToolsCfg> is reported at
// its last character, offset 12 and column 13. In the last case the name in </a> stands at 8
// without the mark; its three bytes make that offset 11 and column 12.
INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedTest,
    testing::Values(MalformedCase{"<OutToolsCfg>", "at line 1, column 13 (offset 12)"},
                    MalformedCase{"<a>\n<b></a>", "Start-end tags mismatch at line 2"},
                    MalformedCase{"<a>\n\n  <b x=\"1></b></a>", "line 3"},
                    MalformedCase{"<a x=1/>", "line 1"},
                    // The byte-order mark counts in the offset: it is in the file.
                    MalformedCase{Bom + "<a><b></a>", "column 12 (offset 11)"}),
    [](const auto& info) { return CaseName(info.index, info.param.Text); });

// Both kinds of failure are tried, broken syntax and a text without a root. Each must be detected
// before the old tree is given up.
TEST(XmlReaderTest, AFailedReadKeepsTheDocument) {
    TNativeXml xml("OutToolsCfg");
    xml.ReadFromString("<OutToolsCfg><OutTools ToolName=\"kept\"/></OutToolsCfg>");
    EXPECT_THROW(xml.ReadFromString("<OutToolsCfg><OutTools"), EXmlError);
    EXPECT_THROW(xml.ReadFromString(""), EXmlError);
    ASSERT_EQ(1, xml.Root()->NodeCount());
    EXPECT_EQ("kept", ToolNameOf(xml, 0));
}

// Builds a chain in which each element is the only child of the one before, the root being level
// 1. Nested(2) gives <e><e></e></e>, and a depth of 0 gives an empty text.
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "<e>";
    }
    for (int i = 0; i < depth; ++i) {
        text += "</e>";
    }
    return text;
}

// The depths 256 and 257 pin the limit to the exact level. At 100000 the refusal has to come
// before any recursion over the elements runs out of stack, since that would end the test program
// instead of raising an error.
TEST(XmlReaderTest, DeepNestingIsRefusedInsteadOfExhaustingTheStack) {
    TNativeXml xml("x");
    EXPECT_NO_THROW(xml.ReadFromString(Nested(256)));
    EXPECT_EQ("Error reading xml: elements nested deeper than 256 levels",
              RaisedMessage<EXmlError>([&] { xml.ReadFromString(Nested(257)); }));
    EXPECT_EQ("Error reading xml: elements nested deeper than 256 levels",
              RaisedMessage<EXmlError>([&] { xml.ReadFromString(Nested(100000)); }));
}

TEST(XmlReaderTest, AMalformedFileIsNamedInTheError) {
    TemporaryFolder folder;
    const std::string file = folder.File("OutToolsCfg.cfg");
    // Line breaks right after names, which parsing in place overwrites.
    TemporaryFolder::Put(file, "<OutToolsCfg\n>\n<OutTools\nToolName=\"x\"\n>\n</OutToolsCfg>\n");
    TNativeXml xml("OutToolsCfg");
    EXPECT_EQ(
        "Error reading \"" + file + "\": Start-end tags mismatch at line 6, column 3 (offset 42)",
        RaisedMessage<EXmlError>([&] { xml.LoadFromFile(file); }));
}

// The message is the one ReadFromString gives for an empty text, so the file's name is not in it.
TEST(XmlReaderTest, AnEmptyFileHasNoRootElement) {
    TemporaryFolder folder;
    const std::string file = folder.File("OutToolsCfg.cfg");
    TemporaryFolder::Put(file, "");
    TNativeXml xml("OutToolsCfg");
    EXPECT_EQ("No root element found in xml",
              RaisedMessage<EXmlError>([&] { xml.LoadFromFile(file); }));
}

}  // namespace
