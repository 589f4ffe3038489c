#pragma once
// Who in a menu bar answers to a key, as a person reads it in the menus.

#include "platform/vcl/ShortCut.h"

#include <string>

class TMenuItem;

namespace MenuKeys {

// A top-level menu whose mnemonic is the key (Alt and the letter after "&"),
// by its caption; else the first item below `bar` that shows the key, by its
// path ("File|Exit"). Items under `skip` are passed over; empty for nobody.
std::string Owner(const TMenuItem& bar, TShortCut key, const TMenuItem* skip = nullptr);

}  // namespace MenuKeys
