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

    const std::string& FileName() const { return FFileName; }
    // The name the tab shows: the file name without its folder.
    QString Caption() const;
    bool Unnamed() const { return FUnnamed; }
    // False for a file never saved or changed since.
    bool Saved() const { return FSaved && !document()->isModified(); }

    // The text as ANSI bytes, edited lines ending as the file's did.
    std::string AnsiText() const;
    // After the text was written to `path` (ANSI).
    void SavedAs(std::string path);

private:
    std::string FFileName;
    std::string FSource;  // the bytes while the text is unchanged
    bool FUnnamed;
    bool FSaved = false;
};
