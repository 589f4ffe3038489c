#pragma once
// Windows virtual-key codes against Qt keys: the host turns key presses into
// shortcut values with it, and shortcut values are shown and edited as Qt
// key sequences.

#include "platform/vcl/ShortCut.h"

#include <QKeySequence>

class QKeyEvent;

namespace KeyMap {

// The virtual-key code of a Qt key, 0 when it has none. `keypad` tells a
// key of the numeric keypad, whose digits and operators have codes of
// their own. Shifted symbols of a US layout give their unshifted key's code.
int VirtualKeyFromQtKey(int qtKey, bool keypad);

// The shortcut a key press stands for; 0 for a lone modifier, for a key
// without a virtual-key code and for a press with the Meta key, which a
// shortcut cannot carry. A key Qt does not know is read by its native key
// (X11's Break is Ctrl+Break).
TShortCut ShortCutFromKeyEvent(const QKeyEvent& event);

// The key sequence of a shortcut; empty for 0 and for a key Qt lacks.
QKeySequence ShortCutToQt(TShortCut shortCut);

}  // namespace KeyMap
