// Files of every kind opened in the host, edited by one key and saved with
// Ctrl+S: each byte the key did not change comes back as it was, and the
// status bar names the file's encoding and line breaks.

#include "host/HostEditor.h"
#include "platform/winapi/CodePage.h"
#include "tests/host/HostWindowFixture.h"

#include <QLabel>
#include <QTextBlock>
#include <numeric>
#include <ostream>
#include <string>

namespace {

using namespace std::string_literals;

struct FileCase {
    const char* Name;
    std::string Bytes;
    // "x" as the file's encoding writes it, and the byte-order mark before it.
    std::string Mark;
    std::string TypedX;
    const char* Format;
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.Name;
}

std::string EveryByte() {
    std::string bytes(256, '\0');
    std::iota(bytes.begin(), bytes.end(), '\0');
    return bytes + std::string(bytes.rbegin(), bytes.rend());
}

class EditorFilesTest : public HostWindowTest, public testing::WithParamInterface<FileCase> {};

TEST_P(EditorFilesTest, OneTypedCharacterChangesNothingElse) {
    const FileCase& c = GetParam();
    const QString file = Put(QStringLiteral("file.pas"), c.Bytes);
    Start({file});
    ASSERT_TRUE(Recorder.Errors.empty()) << Recorder.Errors[0];
    EXPECT_EQ(Window().findChild<QLabel*>(QStringLiteral("FileFormat"))->text(),
              QString::fromUtf8(c.Format));
    EXPECT_EQ(Page()->CursorLine(), 1);
    EXPECT_EQ(Page()->CursorColumn(), 1);
    Press(Page(), Qt::Key_X);
    Press(Page(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Recorder.Errors.empty());
    EXPECT_TRUE(Recorder.Boxes.empty());
    EXPECT_EQ(Contents(file), c.Mark + c.TypedX + c.Bytes.substr(c.Mark.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Files, EditorFilesTest,
    testing::Values(FileCase{"Utf8", "unit \xE4\xB8\xAD\xE6\x96\x87;\n", "", "x", "UTF-8 · LF"},
                    FileCase{"Utf8WithMark", "\xEF\xBB\xBFunit \xC3\xA9;\r\n", "\xEF\xBB\xBF", "x",
                             "UTF-8 BOM · CR LF"},
                    FileCase{"Utf16Le", "\xFF\xFEu\0\r\0\n\0\x2D\x4E\r\0\n\0"s, "\xFF\xFE", "x\0"s,
                             "UTF-16LE · CR LF"},
                    FileCase{"Utf16Be", "\xFE\xFF\0u\0\n\x4E\x2D"s, "\xFE\xFF", "\0x"s,
                             "UTF-16BE · LF"},
                    FileCase{"GbkUserDefinedCodes", "{\xAA\xA1\xF8\xA1\xA1\x40\xD6\xD0}\r\n", "",
                             "x", "GBK · CR LF"},
                    FileCase{"Latin1", "caf\xE9 au lait\n", "", "x", "GBK · LF"},
                    FileCase{"Binary", EveryByte(), "", "x", "GBK · LF, mixed"},
                    FileCase{"NulBytes", "a\0b\r\n\0"s, "", "x", "GBK · CR LF"},
                    FileCase{"MixedBreaks", "a\nb\r\nc\rd\n", "", "x", "GBK · LF, mixed"},
                    FileCase{"LoneCr", "a\rb\r", "", "x", "GBK · CR"},
                    FileCase{"NoFinalBreak", "a\r\nb", "", "x", "GBK · CR LF"},
                    FileCase{"Empty", "", "", "x", "GBK · LF"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct NewLineCase {
    const char* Name;
    int Line;  // 1-based; the cursor goes to its start, or its end
    bool AtEnd;
    std::string Saved;
};

void PrintTo(const NewLineCase& c, std::ostream* os) {
    *os << c.Name;
}

class NewLineTest : public HostWindowTest, public testing::WithParamInterface<NewLineCase> {};

// A new line gets the break most lines have; the lines around it keep theirs.
TEST_P(NewLineTest, ANewLineGetsTheCommonBreakAndTheOthersKeepTheirs) {
    const NewLineCase& c = GetParam();
    const QString file = Put(QStringLiteral("mixed.pas"), "a\nb\r\nc\rd\ne");
    Start({file});
    QTextCursor cursor(Page()->document()->findBlockByNumber(c.Line - 1));
    if (c.AtEnd) {
        cursor.movePosition(QTextCursor::EndOfBlock);
    }
    Page()->setTextCursor(cursor);
    Press(Page(), Qt::Key_Return);
    Press(Page(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Contents(file), c.Saved);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, NewLineTest,
    testing::Values(NewLineCase{"AtTheStartOfACrLine", 3, false, "a\nb\r\n\nc\rd\ne"},
                    NewLineCase{"AtTheEndOfACrLfLine", 2, true, "a\nb\r\n\nc\rd\ne"},
                    NewLineCase{"AtTheEndOfTheLastLine", 5, true, "a\nb\r\nc\rd\ne\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The add-in reads GBK through the editor's interfaces, whatever the file's
// encoding: what GBK lacks reads as "?" there, never in the file.
TEST_F(HostWindowTest, TheEditorInterfacesReadGbkWhateverTheFile) {
    const std::string utf8 = "\xE4\xB8\xAD\xF0\x9F\x98\x80\xC3\xA9\n";
    const QString file = Put(QStringLiteral("utf8.pas"), utf8);
    Start({file});
    const IPtr<IOTAEditBuffer> buffer = HostEditor::TopBuffer(IdeVersion::D2007, &Window());
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->GetLineText(1), "\xD6\xD0?\xA8\xA6");
    Press(Page(), Qt::Key_End);
    EXPECT_EQ(HostEditor::TopView(IdeVersion::D2007, &Window())->GetCursorPos().Col, 6);
    Press(Page(), Qt::Key_Y);
    EXPECT_TRUE(buffer->Save());
    EXPECT_EQ(Contents(file), "\xE4\xB8\xAD\xF0\x9F\x98\x80\xC3\xA9y\n");
}

}  // namespace
