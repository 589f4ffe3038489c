#pragma once
// Interface identifiers, written in the registry text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" and parsed at compile time.

#include "platform/ota/IdeVersions.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/rtl/HexDigits.h"

struct GUID {
    std::uint32_t D1 = 0;
    std::uint16_t D2 = 0;
    std::uint16_t D3 = 0;
    std::uint8_t D4[8] = {};

    friend constexpr bool operator==(const GUID&, const GUID&) = default;

    // Throws (a compile error in a constant expression) on a malformed text.
    static constexpr GUID Parse(std::string_view text) {
        if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' ||
            text[14] != '-' || text[19] != '-' || text[24] != '-') {
            throw std::invalid_argument("malformed GUID text");
        }
        GUID guid;
        guid.D1 = static_cast<std::uint32_t>(Hex(text, 1, 8));
        guid.D2 = static_cast<std::uint16_t>(Hex(text, 10, 4));
        guid.D3 = static_cast<std::uint16_t>(Hex(text, 15, 4));
        guid.D4[0] = static_cast<std::uint8_t>(Hex(text, 20, 2));
        guid.D4[1] = static_cast<std::uint8_t>(Hex(text, 22, 2));
        for (int i = 0; i < 6; ++i) {
            guid.D4[2 + i] = static_cast<std::uint8_t>(Hex(text, 25 + 2 * i, 2));
        }
        return guid;
    }

private:
    static constexpr std::uint64_t Hex(std::string_view text, std::size_t at, std::size_t count) {
        const std::optional<std::uint64_t> value = HexDigits::Number(text.substr(at, count));
        if (!value) {
            throw std::invalid_argument("malformed GUID text");
        }
        return *value;
    }
};

// The registry text form, upper-case hex.
inline std::string GuidToString(const GUID& guid) {
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.D1,
                  guid.D2, guid.D3, guid.D4[0], guid.D4[1], guid.D4[2], guid.D4[3], guid.D4[4],
                  guid.D4[5], guid.D4[6], guid.D4[7]);
    return text;
}

// An interface's identifier in each IDE version, and its name for errors.
struct InterfaceId {
    const char* Name;
    GUID D7;
    GUID D2007;
    // False for an interface that Delphi 7 does not have: nothing of that
    // version answers it, whatever an object implements.
    bool InD7 = true;

    constexpr InterfaceId(const char* name, std::string_view both)
        : Name(name), D7(GUID::Parse(both)), D2007(GUID::Parse(both)) {}
    constexpr InterfaceId(const char* name, std::string_view d7, std::string_view d2007)
        : Name(name), D7(GUID::Parse(d7)), D2007(GUID::Parse(d2007)) {}

    // An interface that came with Delphi 2007.
    static constexpr InterfaceId Since2007(const char* name, std::string_view d2007) {
        InterfaceId id(name, d2007);
        id.InD7 = false;
        return id;
    }

    constexpr bool In(IdeVersion version) const { return version != IdeVersion::D7 || InD7; }
    // For a version without the interface, the identifier it has in the other.
    constexpr const GUID& For(IdeVersion version) const {
        return version == IdeVersion::D7 ? D7 : D2007;
    }
};
