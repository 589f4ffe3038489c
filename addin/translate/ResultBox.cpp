#include "addin/translate/ResultBox.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace {

// A block the box began inside a line: no break of the text's before it.
constexpr int kContinued = 1;

}  // namespace

TResultBox::TResultBox(int lineChars, QWidget* parent)
    : TMemo(parent), FLineChars(std::max(lineChars, 1)) {}

void TResultBox::ShowText(const QString& text) {
    // A break after every FLineChars characters of a longer line, never
    // inside a surrogate pair. Each is marked by where it is, not by the
    // count of lines before it: the document also begins a block at "\r"
    // and at a paragraph separator.
    QString broken;
    broken.reserve(text.size() + text.size() / FLineChars);
    std::vector<int> breaks;
    int run = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            run = 0;
        } else {
            if (run >= FLineChars && !c.isLowSurrogate()) {
                breaks.push_back(static_cast<int>(broken.size()));
                broken += QLatin1Char('\n');
                run = 0;
            }
            ++run;
        }
        broken += c;
    }
    setPlainText(broken);
    for (const int at : breaks) {
        document()->findBlock(at + 1).setUserState(kContinued);
    }
}

QString TResultBox::ShownText() const {
    return TextBetween(0, document()->characterCount() - 1);
}

QMimeData* TResultBox::createMimeDataFromSelection() const {
    const QTextCursor selection = textCursor();
    auto* data = new QMimeData();
    data->setText(TextBetween(selection.selectionStart(), selection.selectionEnd()));
    return data;
}

QString TResultBox::TextBetween(int from, int to) const {
    QString text;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        // A block begun inside the range brings the break before it, if it
        // was the text's.
        if (block.position() > from && block.userState() != kContinued) {
            text += QLatin1Char('\n');
        }
        const int begin = std::max(from, block.position()) - block.position();
        const int end = std::min(to, block.position() + block.length() - 1) - block.position();
        text += block.text().mid(begin, end - begin);
    }
    return text;
}
