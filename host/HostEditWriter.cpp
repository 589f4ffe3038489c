/*
 * Gathers an expert's edits as a list of changes and carries them out on the page in the
 * destructor. FPos only moves forward through the original text, so FChanges is sorted by position
 * and its ranges do not overlap. Apply depends on that when it works from the last change to the
 * first.
 */
#include "host/HostEditWriter.h"

#include "host/EditPositions.h"
#include "host/EditorPage.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/AnsiQString.h"

#include <QTextCursor>
#include <ranges>

THostEditWriter::THostEditWriter(IdeVersion version, TEditorPage* page)
    : THostObject<IOTAEditWriter>(version), FPage(page) {}

THostEditWriter::~THostEditWriter() {
    Apply();
}

void THostEditWriter::MoveTo(int pos) {
    if (pos < FPos) {
        throw Exception(
            SysUtils::Format("The editor's writer is at %d and cannot go back to %d", FPos, pos));
    }
    FPos = pos;
}

void THostEditWriter::CopyTo(int pos) {
    MoveTo(pos);
}

void THostEditWriter::DeleteTo(int pos) {
    const int from = FPos;
    // The check comes before the move, so a refused deletion leaves the position and the collected
    // changes as they were. A position behind the writer skips it and raises in MoveTo.
    if (pos > from && FPage) {
        RefuseWhatAnsiCannotHold(from, pos);
    }
    MoveTo(pos);
    if (pos > from) {
        FChanges.push_back({from, pos, {}});
    }
}

// The expert saw this text as ANSI: a character GBK lacks reached it as
// "?", and whatever it writes instead would lose that character.
void THostEditWriter::RefuseWhatAnsiCannotHold(int from, int to) const {
    const QTextDocument& document = *FPage->document();
    QTextCursor range(FPage->document());
    range.setPosition(EditPositions::DocumentPositionOfLinear(document, from));
    range.setPosition(EditPositions::DocumentPositionOfLinear(document, to),
                      QTextCursor::KeepAnchor);
    QString text = range.selectedText();
    // Qt's selectedText marks line ends with U+2029. They become plain newlines so that a line
    // break is not taken for a character lost on the way through ANSI.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (FromAnsi(ToAnsi(text)) != text) {
        throw Exception(
            "The text to replace holds characters GBK lacks, which the editor interfaces cannot "
            "give back; it is left as it is.");
    }
}

void THostEditWriter::Insert(const std::string& text) {
    if (!text.empty()) {
        // An insertion is an empty range at the writer's position and does not move it, as
        // positions count the original text.
        FChanges.push_back({FPos, FPos, text});
    }
}

void THostEditWriter::Apply() {
    if (!FPage || FChanges.empty()) {
        return;
    }
    QTextDocument& document = *FPage->document();
    // Every place is taken from the text as it was, then changed from the
    // end, so no change moves another's place.
    struct Edit {
        int From;
        int To;
        QString Text;
    };
    std::vector<Edit> edits;
    for (const Change& change : FChanges) {
        QString text = FromAnsi(change.Text);
        // One newline makes one new block in the document.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        edits.push_back({EditPositions::DocumentPositionOfLinear(document, change.From),
                         EditPositions::DocumentPositionOfLinear(document, change.To),
                         std::move(text)});
    }
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // Inserts at one place keep their order: with "A" and then "B" at 5, B goes in first and A
    // then lands before it, giving "AB".
    for (const Edit& edit : std::views::reverse(edits)) {
        cursor.setPosition(edit.From);
        cursor.setPosition(edit.To, QTextCursor::KeepAnchor);
        cursor.insertText(edit.Text);
    }
    cursor.endEditBlock();
}
