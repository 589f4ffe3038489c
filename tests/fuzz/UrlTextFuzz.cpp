// The query form of a text: three characters, "%" and two upper-case
// hexadecimal digits, for every byte of the text's UTF-8 form, and they
// spell that form.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "addin/translate/UrlText.h"
#include "platform/winapi/CodePage.h"

namespace {

constexpr std::string_view UpperDigits = "0123456789ABCDEF";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string query = LsGoogleTranslate::EncodeUrlText(text);
    const std::string utf8 = CodePage::AnsiToUtf8(text);
    FUZZ_CHECK(query.size() == utf8.size() * 3);
    std::string decoded;
    for (std::size_t at = 0; at + 2 < query.size(); at += 3) {
        const std::size_t high = UpperDigits.find(query[at + 1]);
        const std::size_t low = UpperDigits.find(query[at + 2]);
        FUZZ_CHECK(query[at] == '%' && high != UpperDigits.npos && low != UpperDigits.npos);
        decoded.push_back(static_cast<char>(high * 16 + low));
    }
    FUZZ_CHECK(decoded == utf8);
    return 0;
}
