#pragma once
// The lines of the Messages view: headings and tool lines in the order they
// came, the newest kept up to a limit, and a first line telling how many
// older ones were dropped. A tool may write as fast as it can, so adding a
// line is cheap: lines live in a ring whose strings are reused, and views
// hear of new lines once per turn of the event loop, not once a line.

#include "platform/ota/Messages.h"

#include <QAbstractListModel>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What the lines of one group share. The group's object owns it, and with
// it the stop procedure, which is code of the expert that set it: lines
// hold it weakly, so it goes when the expert lets the group go.
struct TMessageGroupState {
    std::string Name;
    TMessageStopProc Stop;
};

struct TMessageRow {
    enum class TKind { Title, Tool, Note };

    TKind Kind = TKind::Tool;
    std::weak_ptr<TMessageGroupState> Group;  // expired: the view's own line
    std::string FileName;                     // ANSI, as the expert gave it
    QString Path;                             // absolute; empty without a file
    int Line = 0;
    int Column = 0;
    std::string Prefix;
    std::string Text;  // ANSI, its first kMaxTextBytes
    bool Cut = false;

    bool BelongsTo(const TMessageGroupState* group) const { return Group.lock().get() == group; }
    // A double-click leads to a file and a line.
    bool HasPlace() const { return !Path.isEmpty() && Line > 0; }
    // "prefix text" as the view shows it, with "…" where the text was cut.
    QString Shown() const;
};

class TMessageModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr std::size_t kDefaultLimit = 10000;
    // Rows are never wrapped; a line of megabytes keeps its start.
    static constexpr std::size_t kMaxTextBytes = 2000;
    using TGroup = std::shared_ptr<TMessageGroupState>;

    explicit TMessageModel(std::size_t limit = kDefaultLimit, QObject* parent = nullptr);

    // A null group: the view's own line.
    void AddTitle(std::string_view text, const TGroup& group);
    // A relative file name is taken against the current folder as it was
    // at the first line of the batch.
    void AddTool(std::string_view fileName, std::string_view text, std::string_view prefix,
                 int line, int column, const TGroup& group);
    // The group's lines; nullptr: every line, and the count of dropped ones.
    void Clear(const TMessageGroupState* group);
    // The row of the group's last line, nullptr: of the last line; -1 for none.
    int LastRow(const TMessageGroupState* group);
    // nullptr past the end, and for a row dropped since views last heard.
    const TMessageRow* RowAt(int row) const;
    // Tells views of the lines added and dropped since they last heard; runs
    // by itself once control is back in the event loop.
    void Flush();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    // The slot of a new line: a fresh one, or the oldest line's when full.
    TMessageRow& Append(TMessageRow::TKind kind, std::string_view text, const TGroup& group);
    const QString& PathOf(std::string_view fileName);
    int NoteRows() const { return FNoteShown ? 1 : 0; }
    // Puts the oldest line first in FRows, so lines can be erased.
    void Straighten();

    std::size_t FLimit;
    // A ring once full: FRows[FHead] is the oldest line; before, FHead is 0.
    std::vector<TMessageRow> FRows;
    std::size_t FHead = 0;
    // Lines are numbered as they come: FFirst is the oldest kept.
    std::uint64_t FFirst = 0;
    std::uint64_t FDropped = 0;
    // What views know: the lines numbered [FShownFirst, FShownEnd), after
    // the note when FNoteShown.
    std::uint64_t FShownFirst = 0;
    std::uint64_t FShownEnd = 0;
    bool FNoteShown = false;
    TMessageRow FNote;
    bool FFlushPending = false;
    // The current folder, read once a batch; empty until a relative name
    // comes.
    QString FFolder;
    // Paths already made, by name, for relative ones against FPathsFolder:
    // a compile names few files on many lines. Emptied when it grows past
    // kMaxPaths or the folder changes.
    struct TNameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>()(name);
        }
    };
    std::unordered_map<std::string, QString, TNameHash, std::equal_to<>> FPaths;
    QString FPathsFolder;
    static constexpr std::size_t kMaxPaths = 4096;
};
