// A source file's text as the editor holds it: any bytes, in any encoding,
// split into lines and joined again, encode back to the same bytes; no line
// holds a break or a character that would end a line of the editor.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "host/LineBreaks.h"
#include "host/TextEncoding.h"

namespace {

bool KeptByTheEditor(const std::u16string& lines) {
    for (const char16_t unit : lines) {
        if (unit == u'\r' || unit == 0x2029 || unit == 0xFDD0 || unit == 0xFDD1) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const TEncoding detected = TextEncoding::Detect(bytes);
    for (const TEncoding encoding :
         {detected, TEncoding::Gbk, TEncoding::Utf8, TEncoding::Utf16Le, TEncoding::Utf16Be}) {
        if (!bytes.starts_with(TextEncoding::Mark(encoding))) {
            continue;
        }
        std::u16string lines = TextEncoding::Decode(bytes, encoding);
        const std::vector<TLineBreak> breaks = LineBreaks::Split(lines);
        FUZZ_CHECK(KeptByTheEditor(lines));
        std::string back(TextEncoding::Mark(encoding));
        std::size_t start = 0;
        for (const TLineBreak lineBreak : breaks) {
            const std::size_t end = lines.find(u'\n', start);
            TextEncoding::Encode(std::u16string_view(lines).substr(start, end - start), encoding,
                                 back);
            TextEncoding::Encode(LineBreaks::Units(lineBreak), encoding, back);
            start = end + 1;
        }
        TextEncoding::Encode(std::u16string_view(lines).substr(start), encoding, back);
        FUZZ_CHECK(back == bytes);
    }
    return 0;
}
