#pragma once
// One tab of the code editor: a file's text, its name, and whether it was
// ever saved. The text stays the file's bytes until it is edited: Qt keeps
// no line breaks of its own, so an untouched file goes back out exactly as
// it came in.

#include <QPlainTextEdit>
#include <string>

class TEditorPage : public QPlainTextEdit {
    Q_OBJECT
public:
    // `fileName` and `source` are ANSI; an unnamed file has its name only.
    TEditorPage(std::string fileName, std::string source, bool unnamed, QWidget* parent = nullptr);
    // A page showing what the file `path` (ANSI, full) holds: named and saved.
    static TEditorPage* OfFile(std::string path, std::string bytes);

    const std::string& FileName() const { return FFileName; }
    // The name the tab shows: the file name without its folder.
    QString Caption() const;
    bool Unnamed() const { return FUnnamed; }
    // False for a file never saved or changed since: its text is not what
    // its file holds.
    bool Saved() const { return FSaved && !document()->isModified(); }

    // The text as ANSI bytes, edited lines ending as the file's did.
    std::string AnsiText() const;
    // After the text was written to `path` (ANSI).
    void SavedAs(std::string path);

    // The cursor's 1-based line, and its 1-based column counted in ANSI
    // bytes, as the IDE's status line shows them.
    int CursorLine() const;
    int CursorColumn() const;
    // A line's text as ANSI, 1-based, without its break; empty past the end.
    std::string LineText(int line) const;
    // The selection as ANSI, its lines ending in CR LF; empty without one.
    std::string SelectedText() const;

private:
    std::string FFileName;
    std::string FSource;  // the bytes while the text is unchanged
    bool FUnnamed;
    bool FSaved = false;
};
