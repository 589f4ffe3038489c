#pragma once
// TRegistry on HKEY_CURRENT_USER, whose hive is the file HiveFile::DefaultPath
// names. Names and data are ANSI (GBK). Every call looks at the file anew (and
// parses it again only when it changed), so a change made by another process
// is seen at once. A change to a hive without write permission throws
// EHiveReadOnlyError (HiveFile.h), whose message says why, where other
// failed writes answer as Windows' registry does.

#include <string>
#include <vector>

#include "platform/winapi/RegHive.h"

struct TRegistryString {
    std::string Name;
    std::string Data;
};

class TRegistry {
public:
    TRegistry();

    // `key` is backslash-separated, relative to the open key, or to the root
    // when it starts with a backslash or no key is open. On success it becomes
    // the open key; on failure the open key stays as it was. A path deeper
    // than RegHive::MaxDepth fails, as in Windows.
    bool OpenKey(const std::string& key, bool canCreate);
    void CloseKey();
    bool KeyExists(const std::string& key) const;

    // The empty name is the key's default value. Without an open key there
    // are no values and nothing can be written.
    bool ValueExists(const std::string& name) const;
    std::string ReadString(const std::string& name) const;
    void WriteString(const std::string& name, const std::string& value);
    bool DeleteValue(const std::string& name);
    std::vector<std::string> GetValueNames() const;
    // The open key's string values, names and data from one reading of the
    // hive, in their order: a change by another process falls before or
    // after, never between a name and its data.
    std::vector<TRegistryString> GetStringValues() const;

    std::string CurrentPath() const;

private:
    bool Resolve(const std::string& key, RegHive::KeyPath& path) const;
    const RegHive::Value* FindValue(const RegHive::Key& hive, const std::string& name) const;

    std::string FFileName;
    bool FHasKey = false;
    RegHive::KeyPath FKey;
};
