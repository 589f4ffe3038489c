/*
 * Keeps a file's text in the editor along with what it takes to write it back: the source bytes,
 * the encoding, the most common line break and, in a mixed file, the differing breaks as block
 * user states. Load decodes and splits, Bytes encodes and joins, and KeepBreakWithItsLine moves a
 * state when its line moves down. Bytes returns FSource as long as the document is unmodified, so
 * whatever clears the modified flag must set FSource to match the text.
 */
#include "host/EditorPage.h"

#include "platform/rtl/SysUtils.h"
#include "platform/winapi/AnsiQString.h"

#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// The user state Qt gives a block until one is set; such a line ends in FCommonBreak.
constexpr int kNoBreakOfItsOwn = -1;

// The view points into `text`, which must outlive it unchanged.
std::u16string_view UnitsOf(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

TEditorPage::TEditorPage(std::string fileName, std::string source, bool unnamed, QWidget* parent)
    : QPlainTextEdit(parent), FFileName(std::move(fileName)), FUnnamed(unnamed) {
    // A fixed-pitch font whose Chinese glyphs are two Latin cells wide, as
    // the IDE's editor uses: text that lines up in GBK bytes lines up here.
    // An even pixel size keeps a Latin cell at exactly half a Chinese one.
    QFont font(QStringLiteral("WenQuanYi Zen Hei Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(14);
    setFont(font);
    // The IDE writes its new files in GBK with CR LF.
    Load(std::move(source), TEncoding::Gbk, TLineBreak::CrLf);
    connect(document(), &QTextDocument::contentsChange, this, &TEditorPage::KeepBreakWithItsLine);
}

TEditorPage* TEditorPage::OfFile(std::string path, std::string bytes, FileStamp stamp) {
    auto* page = new TEditorPage(std::move(path), std::string(), false);
    // The constructor loaded an empty text as GBK with CR LF; this replaces it with the file's
    // bytes in their detected encoding.
    page->Reload(std::move(bytes), stamp);
    page->FSaved = true;
    return page;
}

void TEditorPage::Load(std::string bytes, TEncoding encoding, TLineBreak typedBreak) {
    std::u16string text = TextEncoding::Decode(bytes, encoding);
    const std::vector<TLineBreak> breaks = LineBreaks::Split(text);
    FEncoding = encoding;
    FCommonBreak = LineBreaks::MostCommon(breaks, typedBreak);
    FMixedBreaks = std::any_of(breaks.begin(), breaks.end(),
                               [this](TLineBreak lineBreak) { return lineBreak != FCommonBreak; });
    FSource = std::move(bytes);
    setPlainText(QString::fromStdU16String(text));
    // States can be set only now, as setPlainText builds new blocks. The breaks come in text
    // order, so each belongs to the block it ends, and the last block has none. In a file of two
    // CR LF lines and one LF line, only the LF line gets a state.
    if (FMixedBreaks) {
        QTextBlock block = document()->begin();
        for (const TLineBreak lineBreak : breaks) {
            if (lineBreak != FCommonBreak) {
                block.setUserState(static_cast<int>(lineBreak));
            }
            block = block.next();
        }
    }
    document()->setModified(false);
}

void TEditorPage::Reload(std::string bytes, FileStamp stamp) {
    const QTextCursor was = textCursor();
    // Kept as numbers, because Load replaces the blocks the cursor stood in.
    const int line = was.blockNumber();
    const int column = was.positionInBlock();
    // Must come before Load, which takes the bytes over.
    const TEncoding encoding = TextEncoding::Detect(bytes);
    // A file without breaks gets the platform's for what is typed.
    Load(std::move(bytes), encoding, TLineBreak::Lf);
    FDiskStamp = stamp;
    FRemoved = false;
    DeclinedStamp = {};
    // The new text may be shorter: block 9 of a file now four lines long becomes block 3. A
    // block's length includes its separator, so length - 1 is the end of the line.
    const QTextBlock block = document()->findBlockByNumber(std::min(line, blockCount() - 1));
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + std::min(column, block.length() - 1));
    setTextCursor(cursor);
}

void TEditorPage::KeepBreakWithItsLine(int position, int removed, int added) {
    // Without mixed breaks no line has one of its own to keep.
    if (!FMixedBreaks || removed != 0 || added == 0) {
        return;
    }
    QTextBlock first = document()->findBlock(position);
    QTextBlock last = document()->findBlock(position + added);
    // Only whole lines inserted at a line's start matter. Enter before "c" pushes "c" down into
    // `last`, while its state stays behind on `first`, now the empty new line; the state is then
    // handed on.
    if (first == last || first.position() != position || last.position() != position + added ||
        first.userState() == kNoBreakOfItsOwn) {
        return;
    }
    last.setUserState(first.userState());
    first.setUserState(kNoBreakOfItsOwn);
}

QString TEditorPage::Caption() const {
    return FromAnsi(SysUtils::ExtractFileName(FFileName));
}

QString TEditorPage::Format() const {
    QString format = QStringLiteral("%1 \u00B7 %2")
                         .arg(QLatin1String(TextEncoding::Name(FEncoding)),
                              QLatin1String(LineBreaks::Name(FCommonBreak)));
    if (FMixedBreaks) {
        format += QStringLiteral(", mixed");
    }
    return format;
}

std::string TEditorPage::Bytes() const {
    if (!document()->isModified()) {
        return FSource;
    }
    // Indexed by the value of TLineBreak, so its three values must stay within 0 to 2.
    std::string breaks[3];
    for (const TLineBreak lineBreak : {TLineBreak::Lf, TLineBreak::CrLf, TLineBreak::Cr}) {
        TextEncoding::Encode(LineBreaks::Units(lineBreak), FEncoding,
                             breaks[static_cast<int>(lineBreak)]);
    }
    // One copy of the whole text, its blocks apart by paragraph separators,
    // costs less than a string for each block.
    const QString raw = document()->toRawText();
    const std::u16string_view text = UnitsOf(raw);
    std::string bytes(TextEncoding::Mark(FEncoding));
    // An eighth more than the source leaves room for what was typed: 8,000 bytes reserve 9,000. A
    // longer text only costs another allocation.
    bytes.reserve(FSource.size() + FSource.size() / 8);
    QTextBlock block = document()->begin();
    // Text pieces and blocks advance in step, so `block` is the one whose text ends at `end`. The
    // last piece has no separator after it and gets no break; there `end` is npos, and substr cuts
    // the count to what remains.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(QChar::ParagraphSeparator, start);
        TextEncoding::Encode(text.substr(start, end - start), FEncoding, bytes);
        if (end == std::u16string_view::npos) {
            break;
        }
        const int own = block.userState();
        // A state outside the enum's range, such as that of a newly typed line, falls back to the
        // common break.
        bytes += own >= static_cast<int>(TLineBreak::Lf) && own <= static_cast<int>(TLineBreak::Cr)
                     ? breaks[own]
                     : breaks[static_cast<int>(FCommonBreak)];
        block = block.next();
        start = end + 1;
    }
    return bytes;
}

// Records a save and writes nothing itself. `bytes` must be the text now in the editor, since
// Bytes returns them until the next edit.
void TEditorPage::SavedAs(std::string path, std::string bytes, FileStamp stamp) {
    FSource = std::move(bytes);
    FFileName = std::move(path);
    FDiskStamp = stamp;
    FUnnamed = false;
    FSaved = true;
    FRemoved = false;
    DeclinedStamp = {};
    document()->setModified(false);
}

int TEditorPage::CursorLine() const {
    return textCursor().blockNumber() + 1;
}

// Counted in ANSI bytes: after "a中", with 中 two bytes wide, the column is 3 + 1 = 4.
int TEditorPage::CursorColumn() const {
    const QTextCursor cursor = textCursor();
    return static_cast<int>(ToAnsi(cursor.block().text().left(cursor.positionInBlock())).size()) +
           1;
}

// `line` is 1-based; one outside the document gives an empty string.
std::string TEditorPage::LineText(int line) const {
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    return block.isValid() ? ToAnsi(block.text()) : std::string();
}

std::string TEditorPage::SelectedText() const {
    // Qt ends each selected line in a paragraph separator.
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return ToAnsi(text);
}
