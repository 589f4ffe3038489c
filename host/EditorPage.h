#pragma once
// One tab of the code editor: a file's text, its name, and whether it was
// ever saved. Every byte the user did not edit goes back out as it came in:
// the text keeps its file's encoding (TextEncoding, which holds bytes no
// encoding takes), each line keeps its own break (LF, CR LF or CR, in the
// block's user state where it is not the file's most common one, which
// lines typed here get), and the file's last line keeps having a break or
// not. An untouched page writes its file's bytes as they were read.

#include "host/LineBreaks.h"
#include "host/TextEncoding.h"
#include "platform/rtl/FileStamp.h"

#include <QPlainTextEdit>
#include <string>

class TEditorPage : public QPlainTextEdit {
    Q_OBJECT
public:
    // A text the IDE made (a new module): `fileName` and `source` are ANSI,
    // GBK; an unnamed file has its name only.
    TEditorPage(std::string fileName, std::string source, bool unnamed, QWidget* parent = nullptr);
    // A page showing what the file `path` (ANSI, full) holds: named and
    // saved, in the encoding its bytes have.
    static TEditorPage* OfFile(std::string path, std::string bytes, FileStamp stamp);

    const std::string& FileName() const { return FFileName; }
    // The name the tab shows: the file name without its folder.
    QString Caption() const;
    bool Unnamed() const { return FUnnamed; }
    // False for a file never saved, changed since, or removed on disk: its
    // text is not what its file holds.
    bool Saved() const { return FSaved && !FRemoved && !document()->isModified(); }

    // The text as its file's bytes.
    std::string Bytes() const;
    // Whether `bytes` are the version of the file the page last read or
    // wrote, edited since or not.
    bool IsLastKnownVersion(const std::string& bytes) const { return FSource == bytes; }
    // After `bytes`, the page's Bytes(), were written to `path` (ANSI),
    // which is then `stamp`.
    void SavedAs(std::string path, std::string bytes, FileStamp stamp);
    // Shows what the file holds now, the cursor on its line where it can.
    void Reload(std::string bytes, FileStamp stamp);
    // The version of the file the page last read or wrote; empty for none.
    const FileStamp& DiskStamp() const { return FDiskStamp; }
    // The file is `stamp` now and holds what the page shows.
    void Adopt(FileStamp stamp) {
        FDiskStamp = stamp;
        FRemoved = false;
    }
    // The file is gone from the disk (true) or there again (false).
    void SetRemoved(bool removed) { FRemoved = removed; }
    bool Removed() const { return FRemoved; }
    // A version on disk the user chose not to load; asked once.
    FileStamp DeclinedStamp;

    // "UTF-8 · LF", "GBK · CR LF, mixed" ...
    QString Format() const;

    // The cursor's 1-based line, and its 1-based column counted in ANSI
    // bytes, as the IDE's status line shows them.
    int CursorLine() const;
    int CursorColumn() const;
    // A line's text as ANSI, 1-based, without its break; empty past the end.
    std::string LineText(int line) const;
    // The selection as ANSI, its lines ending in CR LF; empty without one.
    std::string SelectedText() const;

private:
    // Shows `bytes` in `encoding`; lines typed later get `typedBreak` when
    // the text has no break.
    void Load(std::string bytes, TEncoding encoding, TLineBreak typedBreak);
    // Lines put before a line keep its break with it (Qt leaves it on the
    // first line of a split).
    void KeepBreakWithItsLine(int position, int removed, int added);

    std::string FFileName;
    std::string FSource;  // the bytes while the text is unchanged
    TEncoding FEncoding = TEncoding::Gbk;
    TLineBreak FCommonBreak = TLineBreak::CrLf;
    bool FMixedBreaks = false;
    bool FUnnamed;
    bool FSaved = false;
    bool FRemoved = false;
    FileStamp FDiskStamp;
};
