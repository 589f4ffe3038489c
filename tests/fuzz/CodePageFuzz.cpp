// Code page conversions: any bytes convert both ways, to UTF-8 that is valid
// UTF-8, and a text converted to ANSI and back is stable from then on.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"

namespace {

bool IsUtf8(const std::string& text) {
    return QString::fromUtf8(text).toUtf8() == QByteArray::fromStdString(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string utf8 = CodePage::AnsiToUtf8(bytes);
    FUZZ_CHECK(IsUtf8(utf8));
    const std::string ansi = CodePage::Utf8ToAnsi(bytes);
    FUZZ_CHECK(CodePage::Utf8ToAnsi(CodePage::AnsiToUtf8(ansi)) == ansi);
    FUZZ_CHECK(ToAnsi(FromAnsi(ansi)) == ansi);
    return 0;
}
