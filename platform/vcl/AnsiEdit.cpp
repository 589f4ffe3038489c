/*
 * Keeps the text of a QLineEdit within GBK and lets a handler decide on typed characters before
 * the field has them. Two independent helpers do this, each a child of the edit and so deleted
 * with it: a validator that rewrites the text in place, and an event filter that puts key presses
 * and input method commits to the handler. The filter then lets the event through, swallows it, or
 * puts other text into the field.
 */
#include "platform/vcl/AnsiEdit.h"

#include "platform/winapi/AnsiQString.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QValidator>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr char16_t kEnter = u'\r';
constexpr char16_t kBackspace = u'\b';
constexpr char16_t kDelete = u'\x7f';

class TAnsiValidator : public QValidator {
public:
    TAnsiValidator(AnsiEdit::TLines lines, QObject* parent) : QValidator(parent), FLines(lines) {}

    // Corrects the text instead of refusing it, so the result is Acceptable in every case.
    // Conversion to ANSI and back shows what GBK cannot hold; the cursor is set behind the
    // converted form of the text before it, as conversion may change the length.
    State validate(QString& input, int& position) const override {
        if (FLines == AnsiEdit::TLines::One) {
            KeepOneLine(input, position);
        }
        const QString ansi = FromAnsi(ToAnsi(input));
        if (ansi != input) {
            position = static_cast<int>(FromAnsi(ToAnsi(input.left(position))).size());
            input = ansi;
        }
        return Acceptable;
    }

private:
    // A single-line field takes a pasted text up to its first line break, as
    // a Windows edit does; the text after the paste stays.
    static void KeepOneLine(QString& input, int& position) {
        const auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
        const auto first = std::find_if(input.cbegin(), input.cend(), isBreak);
        if (first == input.cend()) {
            return;
        }
        const int at = static_cast<int>(first - input.cbegin());
        // After a paste the cursor stands behind the pasted text. Pasting "x\r\ny" between "a" and
        // "b" gives "ax\r\nyb" with position 5: the first break is at 2, three characters go, and
        // "axb" remains with the cursor at 2. A break behind the cursor makes this span empty, and
        // only the breaks themselves are removed below.
        const int pasteEnd = std::max(position, at);
        input.remove(at, pasteEnd - at);
        input.removeIf(isBreak);
        position = at;
    }

    AnsiEdit::TLines FLines;
};

// The characters of a text, a surrogate pair being one.
std::vector<QString> Characters(const QString& text) {
    std::vector<QString> characters;
    for (qsizetype at = 0; at < text.size();) {
        // The bound keeps a high surrogate at the very end from claiming a unit beyond the text.
        const qsizetype size = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        characters.push_back(text.mid(at, size));
        at += size;
    }
    return characters;
}

class TKeyPressFilter : public QObject {
public:
    TKeyPressFilter(QLineEdit* edit, AnsiEdit::TKeyPress keyPress,
                    AnsiEdit::TCommandKeys commandKeys)
        : QObject(edit), FEdit(edit), FKeyPress(std::move(keyPress)), FCommandKeys(commandKeys) {}

    // True keeps the event from the field; false leaves the field to handle it as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == FEdit && event->type() == QEvent::KeyPress) {
            return FilterKey(static_cast<const QKeyEvent&>(*event));
        }
        // While FilterCommit sends its own partial commits, FForwarding lets them pass; otherwise
        // each would be put to the handler again.
        if (watched == FEdit && event->type() == QEvent::InputMethod && !FForwarding) {
            return FilterCommit(static_cast<const QInputMethodEvent&>(*event));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // As on Windows, Delete types nothing, and Tab moves the focus before it
    // could reach the field.
    bool TypesCharacter(const QKeyEvent& event) const {
        const QString text = event.text();
        const int key = event.key();
        if (text.isEmpty() || key == Qt::Key_Delete || key == Qt::Key_Tab ||
            key == Qt::Key_Backtab) {
            return false;
        }
        if (FCommandKeys == AnsiEdit::TCommandKeys::Typed) {
            return true;
        }
        if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
            return false;
        }
        const char16_t c = text.front().unicode();
        // Esc (0x1B) is below the blank and neither Enter nor backspace, so it goes to the field
        // without the handler being asked.
        return text.size() > 1 || c == kEnter || c == kBackspace || (c >= u' ' && c != kDelete);
    }

    // The text the field takes for a typed character: empty when refused.
    QString Ask(const QString& typed) {
        const std::string asTyped = ToAnsi(typed);
        std::string key = asTyped;
        FKeyPress(key);
        // An unchanged key gives back the original text, not its ANSI form. For a character shown
        // to the handler as "?" the callers thus still see that nothing was changed and let the
        // event through.
        return key == asTyped ? typed : FromAnsi(key);
    }

    bool FilterKey(const QKeyEvent& event) {
        if (!TypesCharacter(event)) {
            return false;
        }
        const QString taken = Ask(event.text());
        // An accepted key is left to the field itself, since Enter and backspace do more than
        // insert their text.
        if (taken == event.text()) {
            return false;
        }
        if (!taken.isEmpty()) {
            FEdit->insert(taken);
        }
        return true;
    }

    // An input method's commit goes in a character at a time, as Windows
    // types it, and the composition goes on behind it.
    bool FilterCommit(const QInputMethodEvent& input) {
        const std::vector<QString> characters = Characters(input.commitString());
        // An event that only changes the composition commits nothing, so there is nothing to ask
        // about.
        if (characters.empty()) {
            return false;
        }
        // Asked ahead of the loop so that a single accepted character can go in with the original
        // event. The answer is kept for the loop, which must not ask about the same character
        // twice.
        QString first = Ask(characters.front());
        if (characters.size() == 1 && first == characters.front()) {
            return false;
        }
        const QScopedValueRollback forwarding(FForwarding, true);
        for (std::size_t i = 0; i < characters.size(); ++i) {
            const bool last = i + 1 == characters.size();
            // Only the last part carries the composition text; the parts before it commit with
            // none.
            QInputMethodEvent part =
                last ? QInputMethodEvent(input.preeditString(), input.attributes())
                     : QInputMethodEvent();
            const QString taken = i == 0 ? std::exchange(first, {}) : Ask(characters[i]);
            if (i == 0) {
                // The replacement range belongs to the first part alone: repeated, it would
                // replace text that the earlier parts had just put in.
                part.setCommitString(taken, input.replacementStart(), input.replacementLength());
            } else {
                part.setCommitString(taken);
            }
            QCoreApplication::sendEvent(FEdit, &part);
        }
        return true;
    }

    QLineEdit* const FEdit;
    const AnsiEdit::TKeyPress FKeyPress;
    const AnsiEdit::TCommandKeys FCommandKeys;
    bool FForwarding = false;
};

}  // namespace

namespace AnsiEdit {

void MakeAnsi(QLineEdit* edit, TLines lines) {
    edit->setValidator(new TAnsiValidator(lines, edit));
}

void OnKeyPress(QLineEdit* edit, TKeyPress keyPress, TCommandKeys commandKeys) {
    edit->installEventFilter(new TKeyPressFilter(edit, std::move(keyPress), commandKeys));
}

}  // namespace AnsiEdit
