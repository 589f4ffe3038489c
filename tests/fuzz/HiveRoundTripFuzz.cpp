// A hive built through the registry's tree with any names and data (NUL,
// CR, LF, bytes that are not UTF-8, names differing only in case): written,
// it reads back as the same tree, and that tree is written as the same text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzCheck.h"
#include "FuzzReader.h"
#include "platform/winapi/RegText.h"

namespace {

bool SameTree(const RegHive::Key& a, const RegHive::Key& b) {
    if (a.Name != b.Name || a.Values().size() != b.Values().size() ||
        a.SubKeys().size() != b.SubKeys().size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.Values().size(); ++i) {
        const RegHive::Value& x = a.Values()[i];
        const RegHive::Value& y = b.Values()[i];
        if (x.Name != y.Name || x.IsString != y.IsString || x.Data != y.Data) {
            return false;
        }
    }
    for (std::size_t i = 0; i < a.SubKeys().size(); ++i) {
        if (!SameTree(a.SubKeys()[i], b.SubKeys()[i])) {
            return false;
        }
    }
    return true;
}

// Data of another type in the form the hive text keeps it.
std::string RawData(FuzzReader& input) {
    static const char* const Types[] = {"hex:", "hex(2):", "hex(7):", "hex(b):"};
    if (input.Choice(2) == 0) {
        char dword[16];
        const unsigned value = static_cast<unsigned>(input.Byte()) << 24 |
                               static_cast<unsigned>(input.Byte()) << 8 |
                               static_cast<unsigned>(input.Byte());
        std::snprintf(dword, sizeof dword, "dword:%08x", value);
        return dword;
    }
    std::string data = Types[input.Choice(4)];
    const std::string bytes = input.Text();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, i == 0 ? "%02x" : ",%02x",
                      static_cast<unsigned char>(bytes[i]));
        data += pair;
    }
    return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzReader input(data, size);
    RegHive::Key root;
    RegHive::KeyPath open;
    while (!input.AtEnd()) {
        switch (input.Choice(5)) {
            case 0: {  // open or create a key below the root or the open key
                RegHive::KeyPath path = input.Choice(2) == 0 ? RegHive::KeyPath() : open;
                const std::string name = input.Text();
                if (RegText::IsKeyName(name) && path.size() < 8) {
                    path.push_back(name);
                    root.Create(path);
                    open = path;
                }
                break;
            }
            case 1:
            case 2: {
                const std::string name = input.Text();
                const std::string value = input.Text();
                if (RegText::IsValueName(name)) {
                    root.Find(open)->SetString(name, value);
                }
                break;
            }
            case 3: {
                const std::string name = input.Text();
                if (RegText::IsValueName(name)) {
                    root.Find(open)->SetRaw(name, RawData(input));
                }
                break;
            }
            default:
                root.Find(open)->DeleteValue(input.Text());
                break;
        }
    }
    const std::string written = RegText::Format(root);
    const RegHive::Key read = RegText::Parse(written, "fuzz.reg");
    FUZZ_CHECK(SameTree(read, root));
    FUZZ_CHECK(RegText::Format(read) == written);
    return 0;
}
