#pragma once
// The current user's hive in memory: a tree of keys, each with its values in
// the order they were created. Names and data are UTF-8, as in the hive file.
// Names compare without regard to case and keep the case they were made with.

#include <string>
#include <string_view>
#include <vector>

namespace RegHive {

// Key path below the root, one name a segment.
using KeyPath = std::vector<std::string>;

// As in Windows, keys nest at most this deep below the root. Every way into
// the tree (the file, TRegistry) keeps to it, so walking a tree recursively,
// freeing it included, stays within a small stack.
constexpr std::size_t MaxDepth = 512;

bool SameName(std::string_view a, std::string_view b);

struct Value {
    std::string Name;  // empty for the key's default value
    // A string value holds its text; any other type keeps its .reg data text
    // ("dword:0000002a", "hex(2):41,00,00,00") so that it survives a rewrite.
    bool IsString = true;
    std::string Data;
};

struct Key {
    std::string Name;
    std::vector<Value> Values;
    std::vector<Key> SubKeys;

    Key* FindSubKey(std::string_view name);
    const Key* FindSubKey(std::string_view name) const;
    Value* FindValue(std::string_view name);
    const Value* FindValue(std::string_view name) const;

    // Follows `path` from this key; nullptr when a key on the way is missing.
    Key* Find(const KeyPath& path);
    const Key* Find(const KeyPath& path) const;
    // Follows `path`, creating what is missing; returns whether anything was.
    bool Create(const KeyPath& path);

    // Replaces the data of an existing value (keeping its name's case and its
    // place) or appends a new value.
    void SetString(std::string_view name, std::string_view data);
    void SetRaw(std::string_view name, std::string_view data);
    bool DeleteValue(std::string_view name);

private:
    void Set(std::string_view name, bool isString, std::string_view data);
};

}  // namespace RegHive
