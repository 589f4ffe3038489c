/*
 * Answers registry calls from a hive file: an open key is nothing but a remembered path, looked up
 * again in the hive by the calls that need it. Key strings go through Resolve, which turns them
 * into such a path. Reads then search the hive that HiveFile::Read gives, while writes hand
 * HiveFile::Change a callback that edits the tree and returns whether it changed anything. Names
 * and data are converted between ANSI and UTF-8 at this border, so the hive itself is searched and
 * filled in UTF-8.
 */
#include "platform/winapi/Registry.h"

#include "platform/rtl/SysUtils.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/HiveFile.h"
#include "platform/winapi/RegText.h"

namespace {

[[noreturn]] void FailSetData(const std::string& name) {
    throw ERegistryException(SysUtils::Format("Failed to set data for '%s'", name.c_str()));
}

}  // namespace

TRegistry::TRegistry() : FFileName(HiveFile::DefaultPath()) {}

// Splits after converting: a GBK trail byte may be 0x5C, the backslash.
bool TRegistry::Resolve(const std::string& key, RegHive::KeyPath& path) const {
    const std::string utf8 = CodePage::AnsiToUtf8(key);
    std::string_view rest = utf8;
    // With Software\App open, "Sub\" gives Software, App, Sub, while "\Other" gives Other alone
    // and "\" gives an empty path, the root.
    path = FHasKey ? FKey : RegHive::KeyPath();
    if (!rest.empty() && rest.front() == '\\') {
        path.clear();
        rest.remove_prefix(1);
    }
    if (!rest.empty() && rest.back() == '\\') {
        rest.remove_suffix(1);
    }
    while (!rest.empty()) {
        const auto end = rest.find('\\');
        const std::string_view name = rest.substr(0, end);
        if (!RegText::IsKeyName(name)) {
            return false;
        }
        path.emplace_back(name);
        // The open key's names count too, so a short relative key can still be too deep.
        if (path.size() > RegHive::MaxDepth) {
            return false;
        }
        // Without the npos case, end + 1 would wrap to 0 and the last name would be taken again
        // and again.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return true;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    RegHive::KeyPath path;
    if (!Resolve(key, path)) {
        return false;
    }
    // An existing key is opened without a write; only a missing one leads to a change of the hive.
    if (HiveFile::Read(FFileName)->Find(path) == nullptr) {
        if (!canCreate) {
            return false;
        }
        try {
            HiveFile::Change(FFileName, [&path](RegHive::Key& hive) { return hive.Create(path); });
        } catch (const EHiveWriteError&) {
            return false;
        }
    }
    FKey = std::move(path);
    FHasKey = true;
    return true;
}

void TRegistry::CloseKey() {
    FHasKey = false;
    FKey.clear();
}

bool TRegistry::KeyExists(const std::string& key) const {
    RegHive::KeyPath path;
    return Resolve(key, path) && HiveFile::Read(FFileName)->Find(path) != nullptr;
}

// The result points into `hive`, so a caller must keep that hive alive for as long as it uses the
// value.
const RegHive::Value* TRegistry::FindValue(const RegHive::Key& hive,
                                           const std::string& name) const {
    const RegHive::Key* key = FHasKey ? hive.Find(FKey) : nullptr;
    return key != nullptr ? key->FindValue(CodePage::AnsiToUtf8(name)) : nullptr;
}

bool TRegistry::ValueExists(const std::string& name) const {
    // The hive that Read returns lives until the end of this expression, long enough for a test
    // against nullptr; ReadString, which goes on to use the value, holds the hive in a variable.
    return FHasKey && FindValue(*HiveFile::Read(FFileName), name) != nullptr;
}

std::string TRegistry::ReadString(const std::string& name) const {
    if (!FHasKey) {
        return {};
    }
    const auto hive = HiveFile::Read(FFileName);
    const RegHive::Value* value = FindValue(*hive, name);
    if (value == nullptr) {
        return {};
    }
    if (!value->IsString) {
        throw ERegistryException(SysUtils::Format("Invalid data type for '%s'", name.c_str()));
    }
    return CodePage::Utf8ToAnsi(value->Data);
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    const std::string utf8Name = CodePage::AnsiToUtf8(name);
    if (!FHasKey || !RegText::IsValueName(utf8Name)) {
        FailSetData(name);
    }
    bool written = false;
    try {
        HiveFile::Change(FFileName, [&](RegHive::Key& hive) {
            RegHive::Key* key = hive.Find(FKey);
            if (key != nullptr) {
                key->SetString(utf8Name, CodePage::AnsiToUtf8(value));
                written = true;
            }
            return written;
        });
    } catch (const EHiveWriteError&) {
        FailSetData(name);
    }
    // The open key was deleted behind our back: like a stale handle.
    if (!written) {
        FailSetData(name);
    }
}

bool TRegistry::DeleteValue(const std::string& name) {
    if (!FHasKey) {
        return false;
    }
    bool deleted = false;
    try {
        HiveFile::Change(FFileName, [&](RegHive::Key& hive) {
            RegHive::Key* key = hive.Find(FKey);
            // A missing key or value leaves `deleted` false, which reports the hive as unchanged
            // and becomes the method's answer.
            deleted = key != nullptr && key->DeleteValue(CodePage::AnsiToUtf8(name));
            return deleted;
        });
    } catch (const EHiveWriteError&) {
        return false;
    }
    return deleted;
}

std::vector<std::string> TRegistry::GetValueNames() const {
    std::vector<std::string> names;
    if (!FHasKey) {
        return names;
    }
    const auto hive = HiveFile::Read(FFileName);
    if (const RegHive::Key* key = hive->Find(FKey)) {
        for (const RegHive::Value& value : key->Values()) {
            names.push_back(CodePage::Utf8ToAnsi(value.Name));
        }
    }
    return names;
}

std::vector<TRegistryString> TRegistry::GetStringValues() const {
    std::vector<TRegistryString> values;
    if (!FHasKey) {
        return values;
    }
    const auto hive = HiveFile::Read(FFileName);
    if (const RegHive::Key* key = hive->Find(FKey)) {
        for (const RegHive::Value& value : key->Values()) {
            if (value.IsString) {
                values.push_back(
                    {CodePage::Utf8ToAnsi(value.Name), CodePage::Utf8ToAnsi(value.Data)});
            }
        }
    }
    return values;
}

// The names Software and App give "Software\App", without a leading backslash, so OpenKey would
// take the result relative to the open key. Empty at the root and when no key is open.
std::string TRegistry::CurrentPath() const {
    std::string path;
    for (const std::string& name : FKey) {
        path += (path.empty() ? "" : "\\") + name;
    }
    return CodePage::Utf8ToAnsi(path);
}
