#include "host/EditorPage.h"

#include "platform/winapi/CodePage.h"

#include <utility>

TEditorPage::TEditorPage(std::string fileName, std::string source, bool unnamed, QWidget* parent)
    : QPlainTextEdit(parent),
      FFileName(std::move(fileName)),
      FSource(std::move(source)),
      FUnnamed(unnamed) {
    // A fixed-pitch font whose Chinese glyphs are two Latin cells wide, as
    // the IDE's editor uses: text that lines up in GBK bytes lines up here.
    // An even pixel size keeps a Latin cell at exactly half a Chinese one.
    QFont font(QStringLiteral("WenQuanYi Zen Hei Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(14);
    setFont(font);
    setPlainText(FromAnsi(FSource));
    document()->setModified(false);
}

QString TEditorPage::Caption() const {
    const std::string::size_type slash = FFileName.rfind('/');
    return FromAnsi(slash == std::string::npos ? FFileName : FFileName.substr(slash + 1));
}

std::string TEditorPage::AnsiText() const {
    if (!document()->isModified()) {
        return FSource;
    }
    const bool crlf = FSource.find("\r\n") != std::string::npos;
    const std::string text = ToAnsi(toPlainText());
    if (!crlf) {
        return text;
    }
    std::string result;
    for (const char c : text) {
        if (c == '\n') {
            result += '\r';
        }
        result += c;
    }
    return result;
}

void TEditorPage::SavedAs(std::string path) {
    FSource = AnsiText();
    FFileName = std::move(path);
    FUnnamed = false;
    FSaved = true;
    document()->setModified(false);
}
