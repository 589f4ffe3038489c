#pragma once
// ANSI edit fields, as the class library's edits are on the IDE's platform:
// the text is GBK, and a field's key-press handler sees every character
// typed into it as its ANSI bytes before the field takes it.

#include <functional>
#include <string>

class QLineEdit;

namespace AnsiEdit {

// Called with a typed character's ANSI bytes (two for a double-byte GBK
// character, "?" for one that GBK lacks). Cleared, the character is
// refused; changed, the field takes the new text in its place.
using TKeyPress = std::function<void(std::string& key)>;

// What Ctrl and Alt combinations are to the key-press handler.
enum class TCommandKeys {
    // Characters, as Windows types them (Ctrl+V is 0x16, Esc 0x1B): refusing
    // one refuses its command too.
    Typed,
    // The field's own commands (Ctrl+V pastes), which the handler never
    // sees; of the control characters only Enter and backspace reach it.
    Passed,
};

// Whether a field may hold line breaks: the encryption tool's fields show
// texts with CR LF, as a Windows edit shows what the program puts in.
enum class TLines { Any, One };

// A character that GBK lacks turns into "?" as soon as it is typed, pasted
// or composed, so the field shows the very text the program reads. With
// TLines::One a pasted text is taken up to its first line break, as a
// Windows edit takes it.
void MakeAnsi(QLineEdit* edit, TLines lines = TLines::Any);

// Hands each character typed into `edit`, by a key or committed by an input
// method, to `keyPress` first, one at a time in the order typed, each after
// the ones before it went in. Text pasted or set by the program is not
// typed.
void OnKeyPress(QLineEdit* edit, TKeyPress keyPress, TCommandKeys commandKeys);

}  // namespace AnsiEdit
