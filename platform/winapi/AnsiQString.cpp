/*
 * Carries text between GBK bytes and QString by way of UTF-16, leaving the conversion itself to
 * CodePage.
 */
#include "platform/winapi/AnsiQString.h"

#include "platform/winapi/CodePage.h"

QString FromAnsi(std::string_view ansi) {
    const std::u16string utf16 = CodePage::AnsiToUtf16(ansi);
    // The explicit length keeps a zero character from ending the text early.
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

std::string ToAnsi(const QString& text) {
    return CodePage::Utf16ToAnsi(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}
