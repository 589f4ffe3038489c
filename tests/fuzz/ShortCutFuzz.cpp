// Shortcut texts of the tools file: any text reads, and the text of a
// shortcut read back gives the same shortcut.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/vcl/ShortCut.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TShortCut shortCut =
        Menus::TextToShortCut(std::string(reinterpret_cast<const char*>(data), size));
    if (shortCut != scNone) {
        FUZZ_CHECK(Menus::TextToShortCut(Menus::ShortCutToText(shortCut)) == shortCut);
    }
    return 0;
}
