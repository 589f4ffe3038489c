/*
 * Finds which menu entry already answers to a key, so that a caller can name it. Owner tries the
 * Alt mnemonics of the bar's own entries first, then searches the shortcuts of the whole tree, and
 * returns the captions on the way, joined by bars.
 */
#include "platform/vcl/MenuKeys.h"

#include "platform/vcl/Menus.h"

namespace {

TShortCut MnemonicKey(const std::string& caption) {
    const auto amp = caption.find('&');
    if (amp == std::string::npos || amp + 1 >= caption.size()) {
        return 0;
    }
    const char letter = caption[amp + 1];
    if (letter >= 'a' && letter <= 'z') {
        // Letter codes are those of the capitals, so "E&xit" gives Alt with 'X'.
        return scAlt | static_cast<TShortCut>(letter - 'a' + 'A');
    }
    if ((letter >= 'A' && letter <= 'Z') || (letter >= '0' && letter <= '9')) {
        return scAlt | static_cast<TShortCut>(letter);
    }
    return 0;
}

// A caption as the menu shows it, without its mnemonic mark.
std::string Shown(const std::string& caption) {
    std::string shown;
    for (std::size_t at = 0; at < caption.size(); ++at) {
        if (caption[at] == '&' && at + 1 < caption.size()) {
            // Skips the mark and keeps what follows: "&File" becomes "File" and "A && B" becomes
            // "A & B".
            ++at;
        }
        shown += caption[at];
    }
    return shown;
}

std::string ItemPath(const TMenuItem& parent, TShortCut key, const TMenuItem* skip) {
    for (int i = 0; i < parent.Count(); ++i) {
        const TMenuItem& item = *parent.Items(i);
        if (&item == skip) {
            // Passes over the submenu of the skipped item as well.
            continue;
        }
        if (item.ShortCut() == key) {
            return Shown(item.Caption());
        }
        if (std::string owner = ItemPath(item, key, skip); !owner.empty()) {
            return Shown(item.Caption()) + "|" + owner;
        }
    }
    return {};
}

}  // namespace

namespace MenuKeys {

std::string Owner(const TMenuItem& bar, TShortCut key, const TMenuItem* skip) {
    // Without this, 0 would match the first item whose shortcut is 0.
    if (key == 0) {
        return {};
    }
    for (int i = 0; i < bar.Count(); ++i) {
        if (MnemonicKey(bar.Items(i)->Caption()) == key) {
            return Shown(bar.Items(i)->Caption());
        }
    }
    return ItemPath(bar, key, skip);
}

}  // namespace MenuKeys
