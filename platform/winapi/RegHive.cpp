#include "platform/winapi/RegHive.h"

#include <QString>
#include <algorithm>

namespace RegHive {

namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

template <typename Item>
Item* FindByName(std::vector<Item>& items, std::string_view name) {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [name](const Item& item) { return SameName(item.Name, name); });
    return found == items.end() ? nullptr : &*found;
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
    if (IsAscii(a) && IsAscii(b)) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
    }
    // Beyond ASCII the registry folds case too (Greek, Cyrillic, full-width
    // letters all occur in GBK).
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
                        Qt::CaseInsensitive) == 0;
}

Key* Key::FindSubKey(std::string_view name) {
    return FindByName(SubKeys, name);
}

const Key* Key::FindSubKey(std::string_view name) const {
    return const_cast<Key*>(this)->FindSubKey(name);
}

Value* Key::FindValue(std::string_view name) {
    return FindByName(Values, name);
}

const Value* Key::FindValue(std::string_view name) const {
    return const_cast<Key*>(this)->FindValue(name);
}

Key* Key::Find(const KeyPath& path) {
    Key* key = this;
    for (const std::string& name : path) {
        key = key->FindSubKey(name);
        if (key == nullptr) {
            return nullptr;
        }
    }
    return key;
}

const Key* Key::Find(const KeyPath& path) const {
    return const_cast<Key*>(this)->Find(path);
}

bool Key::Create(const KeyPath& path) {
    bool created = false;
    Key* key = this;
    for (const std::string& name : path) {
        Key* sub = key->FindSubKey(name);
        if (sub == nullptr) {
            key->SubKeys.push_back(Key{name, {}, {}});
            sub = &key->SubKeys.back();
            created = true;
        }
        key = sub;
    }
    return created;
}

void Key::SetString(std::string_view name, std::string_view data) {
    Set(name, true, data);
}

void Key::SetRaw(std::string_view name, std::string_view data) {
    Set(name, false, data);
}

void Key::Set(std::string_view name, bool isString, std::string_view data) {
    Value* value = FindValue(name);
    if (value == nullptr) {
        Values.push_back(Value{std::string(name), isString, std::string(data)});
        return;
    }
    value->IsString = isString;
    value->Data = data;
}

bool Key::DeleteValue(std::string_view name) {
    const auto found = std::find_if(Values.begin(), Values.end(), [name](const Value& value) {
        return SameName(value.Name, name);
    });
    if (found == Values.end()) {
        return false;
    }
    Values.erase(found);
    return true;
}

}  // namespace RegHive
