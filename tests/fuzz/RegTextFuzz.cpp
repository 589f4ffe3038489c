// The hive text: any bytes parse or raise ERegistryException, and a parsed
// hive written and parsed again gives the same hive.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/RegText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RegHive::Key hive;
    try {
        hive = RegText::Parse({reinterpret_cast<const char*>(data), size}, "fuzz.reg");
    } catch (const ERegistryException&) {
        return 0;
    }
    const std::string written = RegText::Format(hive);
    FUZZ_CHECK(RegText::Format(RegText::Parse(written, "fuzz.reg")) == written);
    return 0;
}
