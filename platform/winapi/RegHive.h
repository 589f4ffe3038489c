#pragma once
// The current user's hive in memory: a tree of keys, each with its values in
// the order they were created. Names and data are UTF-8, as in the hive file.
// Names compare without regard to case and keep the case they were made with;
// each key finds a value or subkey by name in constant time.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace RegHive {

// Key path below the root, one name a segment.
using KeyPath = std::vector<std::string>;

// As in Windows, keys nest at most this deep below the root. Every way into
// the tree (the file, TRegistry) keeps to it, so walking a tree recursively,
// freeing it included, stays within a small stack.
constexpr std::size_t MaxDepth = 512;

// The form under which names that differ only in case are one name.
std::string FoldedName(std::string_view name);
bool SameName(std::string_view a, std::string_view b);

struct Value {
    std::string Name;  // empty for the key's default value
    // A string value holds its text; any other type keeps its .reg data text
    // ("dword:0000002a", "hex(2):41,00,00,00") so that it survives a rewrite.
    bool IsString = true;
    std::string Data;
};

class Key {
public:
    Key() = default;
    explicit Key(std::string name) : Name(std::move(name)) {}

    std::string Name;

    // In the order they were created.
    const std::vector<Value>& Values() const { return FValues; }
    const std::vector<Key>& SubKeys() const { return FSubKeys; }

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
    // Folded name to the position in the list.
    using Index = std::unordered_map<std::string, std::size_t>;

    void Set(std::string_view name, bool isString, std::string_view data);

    std::vector<Value> FValues;
    std::vector<Key> FSubKeys;
    Index FValueIndex;
    Index FSubKeyIndex;
};

}  // namespace RegHive
