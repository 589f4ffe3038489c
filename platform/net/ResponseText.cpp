/*
 * Turns a response body into UTF-8 by the charset in its Content-Type; Decode takes that result on
 * to the ANSI code page. Both decoders go through Charset, so they agree on the encoding.
 */
#include "platform/net/ResponseText.h"

#include "platform/rtl/AnsiText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"

namespace ResponseText {

std::string Charset(std::string_view contentType) {
    std::size_t at = contentType.find(';');
    while (at != std::string_view::npos) {
        const std::size_t end = contentType.find(';', at + 1);
        // In `text/html; charset="GBK"` the parameter is ` charset="GBK"`, which yields GBK. For
        // the last parameter `end` is npos, and substr cuts the huge count to what is left.
        const std::string_view parameter = contentType.substr(at + 1, end - at - 1);
        const std::size_t equals = parameter.find('=');
        if (equals != std::string_view::npos &&
            AnsiText::LowerAscii(SysUtils::Trim(parameter.substr(0, equals))) == "charset") {
            std::string value = SysUtils::Trim(parameter.substr(equals + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
        at = end;
    }
    return {};
}

std::string Decode(std::string_view contentType, std::string_view body) {
    return CodePage::Utf8ToAnsi(DecodeUtf8(contentType, body));
}

std::string DecodeUtf8(std::string_view contentType, std::string_view body) {
    const std::string charset = Charset(contentType);
    if (!charset.empty()) {
        if (auto text = CodePage::CharsetToUtf8(charset, body)) {
            return std::move(*text);
        }
    }
    // Without a usable charset the bytes pass unchanged, taken as UTF-8.
    return std::string(body);
}

}  // namespace ResponseText
