/*
 * Holds the newest lines in a ring and presents them to Qt views as list rows, in two steps.
 * Adding a line fills a slot and queues one Flush; Flush compares the numbers of the lines held
 * with the range views were told of and announces removals, the note and insertions, in that
 * order. In between, the ring runs ahead of the views, so Clear for a group and LastRow flush
 * first, while RowAt answers null for a row whose line is gone.
 */
#include "host/MessageModel.h"

#include "platform/rtl/AnsiText.h"
#include "platform/winapi/AnsiQString.h"

#include <QDir>
#include <QFont>
#include <algorithm>

namespace {

// The bytes of `text` that are kept: at most the limit, never half a character.
std::size_t KeptBytes(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return text.size();
    }
    std::size_t kept = 0;
    // Steps by whole characters from the start, since the cut must fall between two of them. With
    // a limit of 2000 and a two-byte character starting at byte 1999, 1999 bytes are kept.
    while (kept + AnsiText::CharSize(text, kept) <= limit) {
        kept += AnsiText::CharSize(text, kept);
    }
    return kept;
}

}  // namespace

QString TMessageRow::Shown() const {
    QString shown = FromAnsi(Prefix.empty() ? Text : Prefix + ' ' + Text);
    if (Cut) {
        shown += QChar(0x2026);
    }
    return shown;
}

// A limit of 0 becomes 1: a full ring overwrites FRows[FHead] and takes FHead modulo the limit, so
// it needs at least one slot.
TMessageModel::TMessageModel(std::size_t limit, QObject* parent)
    : QAbstractListModel(parent), FLimit(std::max<std::size_t>(limit, 1)) {
    FNote.Kind = TMessageRow::TKind::Note;
}

// Sets only the kind, group, text and cut mark. A reused slot still has the old line's other
// fields, so the caller must set or clear each of them.
TMessageRow& TMessageModel::Append(TMessageRow::TKind kind, std::string_view text,
                                   const TGroup& group) {
    TMessageRow* row = nullptr;
    if (FRows.empty()) {
        // Rows hold strings: growing would move them all, again and again.
        FRows.reserve(FLimit);
    }
    if (FRows.size() < FLimit) {
        row = &FRows.emplace_back();
    } else {
        row = &FRows[FHead];
        FHead = (FHead + 1) % FLimit;
        ++FFirst;
        ++FDropped;
    }
    row->Kind = kind;
    row->Group = group;
    const std::size_t kept = KeptBytes(text, kMaxTextBytes);
    row->Text.assign(text.substr(0, kept));
    row->Cut = kept < text.size();
    // One queued call serves all lines added before it runs.
    if (!FFlushPending) {
        FFlushPending = true;
        QMetaObject::invokeMethod(this, &TMessageModel::Flush, Qt::QueuedConnection);
    }
    return *row;
}

// Without the clearing, a title in a reused slot could lead to the file of the tool line before
// it.
void TMessageModel::AddTitle(std::string_view text, const TGroup& group) {
    TMessageRow& row = Append(TMessageRow::TKind::Title, text, group);
    row.FileName.clear();
    row.Path.clear();
    row.Line = 0;
    row.Column = 0;
    row.Prefix.clear();
}

void TMessageModel::AddTool(std::string_view fileName, std::string_view text,
                            std::string_view prefix, int line, int column, const TGroup& group) {
    TMessageRow& row = Append(TMessageRow::TKind::Tool, text, group);
    row.FileName.assign(fileName);
    // Mostly the path the slot had: then no count changes hands.
    if (const QString& path = PathOf(fileName); !row.Path.isSharedWith(path)) {
        row.Path = path;
    }
    row.Line = line;
    row.Column = column;
    row.Prefix.assign(prefix);
}

// The reference points into FPaths or at a static empty string and holds until FPaths is next
// emptied, so AddTool copies from it at once. Names are cached as given; when the folder changes,
// the cache must go, as a relative name then means another file.
const QString& TMessageModel::PathOf(std::string_view fileName) {
    static const QString none;
    if (fileName.empty()) {
        return none;
    }
    const bool relative = fileName.front() != '/';
    // Asking for the current folder is a call to the system, too dear for
    // every line; nothing in the host changes it.
    if (relative && FFolder.isEmpty()) {
        FFolder = QDir::currentPath();
        if (FFolder != FPathsFolder) {
            FPaths.clear();
            FPathsFolder = FFolder;
        }
    }
    if (const auto found = FPaths.find(fileName); found != FPaths.end()) {
        return found->second;
    }
    if (FPaths.size() >= kMaxPaths) {
        FPaths.clear();
    }
    const QString folder = relative ? FFolder : QString();
    return FPaths
        .emplace(std::string(fileName),
                 QDir::cleanPath(QDir(folder).absoluteFilePath(FromAnsi(fileName))))
        .first->second;
}

void TMessageModel::Flush() {
    FFlushPending = false;
    FFolder.clear();
    const std::uint64_t dropped = std::min(FFirst, FShownEnd);
    if (dropped > FShownFirst) {
        const int top = NoteRows();
        beginRemoveRows({}, top, top + static_cast<int>(dropped - FShownFirst) - 1);
        FShownFirst = dropped;
        endRemoveRows();
    }
    // Lines that came and went between two flushes were never shown.
    if (FShownEnd < FFirst) {
        FShownFirst = FShownEnd = FFirst;
    }
    if (FDropped > 0) {
        const std::string note = ToAnsi(QStringLiteral(u"… 已省略较早的 %1 行").arg(FDropped));
        if (!FNoteShown) {
            beginInsertRows({}, 0, 0);
            FNoteShown = true;
            FNote.Text = note;
            endInsertRows();
        } else if (FNote.Text != note) {
            FNote.Text = note;
            emit dataChanged(index(0), index(0));
        }
    }
    const std::uint64_t end = FFirst + FRows.size();
    if (end > FShownEnd) {
        const int first = rowCount();
        beginInsertRows({}, first, first + static_cast<int>(end - FShownEnd) - 1);
        FShownEnd = end;
        endInsertRows();
    }
}

// Also lets Append go on after an erase: new lines then go to the back, which is the newest place
// only while FHead is 0.
void TMessageModel::Straighten() {
    std::rotate(FRows.begin(), FRows.begin() + static_cast<std::ptrdiff_t>(FHead), FRows.end());
    FHead = 0;
}

void TMessageModel::Clear(const TMessageGroupState* group) {
    if (!group) {
        beginResetModel();
        FRows.clear();
        FHead = 0;
        FFirst = FDropped = FShownFirst = FShownEnd = 0;
        FNoteShown = false;
        endResetModel();
        return;
    }
    // After these two calls views know exactly the lines held, and a line's row is its index in
    // FRows plus NoteRows().
    Flush();
    Straighten();
    const auto ofGroup = [group](const TMessageRow& row) { return row.BelongsTo(group); };
    // From the end, so that the rows before each run keep their numbers.
    auto end = FRows.end();
    // Each pass removes one unbroken run. For lines A B B A B without a note, clearing B removes
    // row 4, then rows 1 to 2.
    while (true) {
        const auto last = std::find_if(std::make_reverse_iterator(end), FRows.rend(), ofGroup);
        if (last == FRows.rend()) {
            break;
        }
        end = last.base();
        const auto first = std::find_if_not(std::make_reverse_iterator(end), FRows.rend(), ofGroup);
        const auto begin = first.base();
        const int top = NoteRows() + static_cast<int>(begin - FRows.begin());
        beginRemoveRows({}, top, top + static_cast<int>(end - begin) - 1);
        // FFirst stays as it is, so lines after the run move to lower numbers and the numbering
        // keeps no gap.
        FShownEnd -= static_cast<std::uint64_t>(end - begin);
        end = FRows.erase(begin, end);
        endRemoveRows();
    }
}

int TMessageModel::LastRow(const TMessageGroupState* group) {
    Flush();
    if (!group) {
        return rowCount() - 1;
    }
    for (int row = rowCount() - 1; row >= NoteRows(); --row) {
        if (RowAt(row)->BelongsTo(group)) {
            return row;
        }
    }
    return -1;
}

const TMessageRow* TMessageModel::RowAt(int row) const {
    if (row < 0 || row >= rowCount()) {
        return nullptr;
    }
    if (row < NoteRows()) {
        return &FNote;
    }
    const std::uint64_t number = FShownFirst + static_cast<std::uint64_t>(row - NoteRows());
    if (number < FFirst || number - FFirst >= FRows.size()) {
        return nullptr;
    }
    // The size serves as the modulus in both states: it equals the limit when the ring is full,
    // and before that FHead is 0 and nothing wraps.
    return &FRows[(FHead + (number - FFirst)) % FRows.size()];
}

int TMessageModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : NoteRows() + static_cast<int>(FShownEnd - FShownFirst);
}

QVariant TMessageModel::data(const QModelIndex& index, int role) const {
    const TMessageRow* row = RowAt(index.row());
    if (!row) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return row->Shown();
        case Qt::FontRole:
            if (row->Kind != TMessageRow::TKind::Tool) {
                QFont font;
                font.setBold(row->Kind == TMessageRow::TKind::Title);
                font.setItalic(row->Kind == TMessageRow::TKind::Note);
                return font;
            }
            return {};
        default:
            return {};
    }
}
