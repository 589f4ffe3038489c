/*
 * Percent-encodes text for a URL query in two stages: ANSI to UTF-8, then each byte to three
 * characters.
 */
#include "addin/translate/UrlText.h"

#include "platform/rtl/HexDigits.h"
#include "platform/winapi/CodePage.h"

#include <cstdint>

namespace LsGoogleTranslate {

std::string EncodeUrlText(std::string_view text) {
    return EncodeUrlTextUtf8(CodePage::AnsiToUtf8(text));
}

std::string EncodeUrlTextUtf8(std::string_view utf8) {
    // Prefilled with '%', so the loop writes only digits: "A" becomes "%41".
    std::string result(utf8.size() * 3, '%');
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        HexDigits::Encode(reinterpret_cast<const std::uint8_t*>(&utf8[i]), 1, &result[i * 3 + 1]);
    }
    return result;
}

}  // namespace LsGoogleTranslate
