/*
 * Stores each key's values and subkeys in vectors, with a hash map from folded name to vector
 * position beside each. Lookups and insertions go through FoldedName. Because the maps hold
 * positions rather than pointers, a Key can be copied or moved whole, but an insertion or deletion
 * must keep vector and map in step. A pointer from the find methods can dangle once a list on the
 * way to its target changes.
 */
#include "platform/winapi/RegHive.h"

#include <QChar>
#include <algorithm>

#include "platform/rtl/LosslessUtf16.h"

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
Item* FindIn(std::vector<Item>& items, const std::unordered_map<std::string, std::size_t>& index,
             std::string_view name) {
    const auto found = index.find(FoldedName(name));
    return found == index.end() ? nullptr : &items[found->second];
}

}  // namespace

std::string FoldedName(std::string_view name) {
    if (IsAscii(name)) {
        std::string folded(name);
        std::transform(folded.begin(), folded.end(), folded.begin(), AsciiLower);
        return folded;
    }
    // Beyond ASCII the registry folds case too (Greek, Cyrillic, full-width
    // letters all occur in GBK). Bytes that are not UTF-8 stay as they are.
    std::u16string units = LosslessUtf16::FromUtf8(name);
    // A surrogate pair is folded as one code point and both halves are stepped over; a lone
    // surrogate meets neither branch and stays.
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (QChar::isHighSurrogate(units[i]) && i + 1 < units.size() &&
            QChar::isLowSurrogate(units[i + 1])) {
            const char32_t folded =
                QChar::toCaseFolded(QChar::surrogateToUcs4(units[i], units[i + 1]));
            units[i] = QChar::highSurrogate(folded);
            units[++i] = QChar::lowSurrogate(folded);
        } else if (!QChar::isSurrogate(units[i])) {
            units[i] = static_cast<char16_t>(QChar::toCaseFolded(char32_t{units[i]}));
        }
    }
    return LosslessUtf16::ToUtf8(units);
}

bool SameName(std::string_view a, std::string_view b) {
    return FoldedName(a) == FoldedName(b);
}

Key* Key::FindSubKey(std::string_view name) {
    return FindIn(FSubKeys, FSubKeyIndex, name);
}

const Key* Key::FindSubKey(std::string_view name) const {
    return const_cast<Key*>(this)->FindSubKey(name);
}

Value* Key::FindValue(std::string_view name) {
    return FindIn(FValues, FValueIndex, name);
}

const Value* Key::FindValue(std::string_view name) const {
    return const_cast<Key*>(this)->FindValue(name);
}

// An empty path gives this key itself.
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
        // The position offered to the index is the one emplace_back will fill: with two subkeys
        // present, a new one gets 2. For an existing name try_emplace changes nothing, and its
        // slot leads on down the path.
        const auto [slot, added] =
            key->FSubKeyIndex.try_emplace(FoldedName(name), key->FSubKeys.size());
        if (added) {
            key->FSubKeys.emplace_back(name);
            created = true;
        }
        key = &key->FSubKeys[slot->second];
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
    const auto [slot, added] = FValueIndex.try_emplace(FoldedName(name), FValues.size());
    if (added) {
        FValues.push_back(Value{std::string(name), isString, std::string(data)});
        return;
    }
    // The type changes along with the data, so a string can become raw; the name stays as first
    // written.
    Value& value = FValues[slot->second];
    value.IsString = isString;
    value.Data = data;
}

bool Key::DeleteValue(std::string_view name) {
    const auto found = FValueIndex.find(FoldedName(name));
    if (found == FValueIndex.end()) {
        return false;
    }
    const std::size_t position = found->second;
    FValueIndex.erase(found);
    FValues.erase(FValues.begin() + static_cast<std::ptrdiff_t>(position));
    // Later values have moved down by one: deleting the second of three takes the third from
    // position 2 to 1. This makes a deletion linear in the number of values.
    for (auto& [folded, index] : FValueIndex) {
        if (index > position) {
            --index;
        }
    }
    return true;
}

}  // namespace RegHive
