#include "platform/vcl/Memo.h"

#include "platform/winapi/AnsiQString.h"

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    // Tab moves on to the next control, as in a Windows edit box.
    setTabChangesFocus(true);
}

std::string TMemo::Text() const {
    return ToAnsi(WholeText());
}

void TMemo::SetText(const std::string& text) {
    SetWholeText(FromAnsi(text));
}

QString TMemo::WholeText() const {
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void TMemo::SetWholeText(const QString& text) {
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(lines);
}
