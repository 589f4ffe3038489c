// The tools file: any bytes load or raise EXmlError/Exception, and a loaded
// document is either refused by the writer or saved so that it loads again
// as the same tools.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/xml/NativeXml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TNativeXml loaded("OutToolsCfg");
    try {
        loaded.ReadFromString({reinterpret_cast<const char*>(data), size});
    } catch (const Exception&) {
        return 0;
    }
    std::string saved;
    try {
        saved = loaded.WriteToString();
    } catch (const Exception&) {
        return 0;
    }
    TNativeXml reloaded("OutToolsCfg");
    try {
        reloaded.ReadFromString(saved);
    } catch (const Exception& error) {
        std::fprintf(stderr, "a saved document does not load: %s\n", error.what());
        std::abort();
    }
    FUZZ_CHECK(reloaded.WriteToString() == saved);
    return 0;
}
