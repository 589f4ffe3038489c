#pragma once
// Exceptions with ANSI (GBK) messages and the text helpers the units share.
// The base of every other layer: it needs nothing but the standard library.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

// Thrown in one library and caught in another: keep type identity visible.
#define LS_EXPORT __attribute__((visibility("default")))

class LS_EXPORT Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const char* what() const noexcept override { return FMessage.c_str(); }
    const std::string& Message() const noexcept { return FMessage; }

private:
    std::string FMessage;
};

#define LS_DECLARE_EXCEPTION(Name, Base) \
    class LS_EXPORT Name : public Base { \
    public:                              \
        using Base::Base;                \
    }

LS_DECLARE_EXCEPTION(EConvertError, Exception);
LS_DECLARE_EXCEPTION(EStreamError, Exception);
LS_DECLARE_EXCEPTION(EReadError, EStreamError);
LS_DECLARE_EXCEPTION(EFOpenError, EStreamError);
LS_DECLARE_EXCEPTION(EFCreateError, EStreamError);
LS_DECLARE_EXCEPTION(EOSError, Exception);
LS_DECLARE_EXCEPTION(ERegistryException, Exception);

namespace SysUtils {

// printf-style formatting into a std::string (the texts are byte strings).
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Without the blanks and control characters at either end.
std::string Trim(std::string_view text);

// After leading blanks, optionally signed decimal, or `$` and hexadecimal
// digits, within 32 bits: true with `value` set; anything else gives false
// and leaves `value` as it was.
bool TryStrToInt(const std::string& text, std::int32_t& value);

// As TryStrToInt; anything it refuses gives `fallback`.
std::int32_t StrToIntDef(const std::string& text, std::int32_t fallback);

// File name parts, the separator being "/" where Windows has "\\" (a GBK
// trail byte is never "/", nor "."). The folder keeps its final "/"; the
// extension starts at the name's last "." and keeps it, "" when there is none.
std::string ExtractFilePath(std::string_view fileName);
std::string ExtractFileName(std::string_view fileName);
std::string ExtractFileExt(std::string_view fileName);

}  // namespace SysUtils
