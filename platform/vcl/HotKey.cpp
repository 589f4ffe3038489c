#include "platform/vcl/HotKey.h"

#include "platform/vcl/KeyMap.h"
#include "platform/winapi/AnsiQString.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace {

enum class KeyAction { PassOn, Clear, Take };

constexpr Qt::KeyboardModifiers kModifierKeys =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// As in a Windows dialog, Tab and Shift+Tab move the focus and a bare Enter
// or Esc belongs to the dialog; Backspace or Delete alone empties the field.
// A lone modifier changes nothing until a key comes with it: the field shows
// only whole combinations. Anything else with a virtual-key code is the new
// value, whatever its text form (some keys have none yet).
KeyAction ActionOf(const QKeyEvent& event) {
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers() & kModifierKeys;
    const bool moveFocus = (key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
                           !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
    if (moveFocus) {
        return KeyAction::PassOn;
    }
    if (modifiers == Qt::NoModifier) {
        switch (key) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
                return KeyAction::PassOn;
            case Qt::Key_Backspace:
            case Qt::Key_Delete:
                return KeyAction::Clear;
            default:
                break;
        }
    }
    return KeyMap::ShortCutFromKeyEvent(event) != 0 ? KeyAction::Take : KeyAction::PassOn;
}

}  // namespace

THotKey::THotKey(QWidget* parent) : QLineEdit(parent) {
    // The text only ever shows the value; nothing may be typed, pasted or
    // dropped into it.
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    SetHotKey(0);
}

void THotKey::SetHotKey(TShortCut hotKey) {
    FHotKey = hotKey;
    setText(FromAnsi(Menus::ShortCutToText(hotKey)));
    emit Changed();
}

bool THotKey::event(QEvent* event) {
    // A combination the field takes must reach it before any shortcut of
    // the application does.
    if (event->type() == QEvent::ShortcutOverride) {
        event->setAccepted(ActionOf(static_cast<const QKeyEvent&>(*event)) != KeyAction::PassOn);
        return true;
    }
    return QLineEdit::event(event);
}

void THotKey::keyPressEvent(QKeyEvent* event) {
    switch (ActionOf(*event)) {
        case KeyAction::Take:
            SetHotKey(KeyMap::ShortCutFromKeyEvent(*event));
            break;
        case KeyAction::Clear:
            SetHotKey(0);
            break;
        case KeyAction::PassOn:
            event->ignore();
            return;
    }
    event->accept();
}

void THotKey::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Like leaving a control on Windows: switching to another window or
    // opening a popup does not count.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        emit Exited();
    }
}
