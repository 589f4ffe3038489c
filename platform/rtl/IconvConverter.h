#pragma once
// One direction between two character sets, as iconv names them. Opening
// one is too dear per call: callers keep theirs, one per thread.

#include <iconv.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class IconvConverter {
public:
    IconvConverter(const char* to, const char* from);
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    // False when iconv does not know one of the sets.
    bool IsOpen() const;

    // All of `input`; a unit that does not convert (its length told by
    // `unitLength`) is skipped and `replacement` written instead.
    using UnitLength = std::size_t (*)(const char* at, std::size_t left);
    std::string Lenient(std::string_view input, UnitLength unitLength,
                        std::string_view replacement);
    // All of `input`, or nullopt when any of it does not convert.
    std::optional<std::string> Exact(std::string_view input);

private:
    iconv_t FHandle;
};
