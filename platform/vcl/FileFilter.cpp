/*
 * Splits a dialog's filter text into choices and tests file names against their masks. Lists
 * brings the name and each mask to lower case and asks MaskLists, which puts the rules for
 * programs and for names without a dot around the wildcard matching in Matches. The first mask
 * that fits settles it, and nothing is kept between calls.
 */
#include "platform/vcl/FileFilter.h"

#include "platform/rtl/AnsiText.h"
#include "platform/rtl/SysUtils.h"

#include <string_view>

namespace {

constexpr std::string_view kAnyExtension = ".*";
constexpr std::string_view kProgramMask = "*.exe";

// Empty text still gives one empty part, and "a||b" gives three. Parse therefore checks for an
// empty filter first, and Lists skips empty masks.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos;
         start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Both in lower case already. Steps by whole characters, so "?" takes a
// two-byte character as one and a trail byte never starts a match.
bool Matches(std::string_view mask, std::string_view name) {
    std::size_t m = 0;
    std::size_t n = 0;
    std::size_t starMask = std::string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            // The star takes nothing at first; both places are noted so that it can be widened
            // later.
            starMask = ++m;
            starName = n;
            continue;
        }
        if (m < mask.size()) {
            const std::size_t maskChar = AnsiText::CharSize(mask, m);
            const std::size_t nameChar = AnsiText::CharSize(name, n);
            if ((maskChar == 1 && mask[m] == '?') ||
                mask.substr(m, maskChar) == name.substr(n, nameChar)) {
                m += maskChar;
                n += nameChar;
                continue;
            }
        }
        if (starMask == std::string_view::npos) {
            return false;
        }
        // On a mismatch the latest star takes one more character and the mask resumes behind it.
        // With "*.txt" and "a.b.txt", "t" fails against "b", and the star grows until it holds
        // "a.b".
        starName += AnsiText::CharSize(name, starName);
        m = starMask;
        n = starName;
    }
    // The name is used up, and stars left over may stand for nothing: "a*" fits "a".
    while (m < mask.size() && mask[m] == '*') {
        ++m;
    }
    return m == mask.size();
}

bool MaskLists(std::string_view mask, std::string_view name, bool executable) {
    // Only the bare mask gets this rule; "setup*.exe" is matched by name like any other.
    if (executable && mask == kProgramMask) {
        return true;
    }
    if (Matches(mask, name)) {
        return true;
    }
    // For "makefile" the mask "make*.*" is cut to "make*", which fits.
    return mask.ends_with(kAnyExtension) && name.find('.') == std::string_view::npos &&
           Matches(mask.substr(0, mask.size() - kAnyExtension.size()), name);
}

}  // namespace

namespace FileFilter {

std::vector<TChoice> Parse(const std::string& filter) {
    std::vector<TChoice> choices;
    if (filter.empty()) {
        return choices;
    }
    const std::vector<std::string> parts = Split(filter, '|');
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        // In "Text|*.txt|All" the last description has no partner, so it is paired with empty
        // masks.
        choices.push_back({parts[i], i + 1 < parts.size() ? parts[i + 1] : std::string()});
    }
    return choices;
}

bool Lists(const std::string& masks, const std::string& name, bool executable) {
    const std::string lowerName = AnsiText::LowerAscii(name);
    for (const std::string& mask : Split(masks, ';')) {
        // Trimmed before the test for emptiness, so "*.c; *.h" works and a mask of blanks is
        // skipped.
        const std::string lowerMask = AnsiText::LowerAscii(SysUtils::Trim(mask));
        if (!lowerMask.empty() && MaskLists(lowerMask, lowerName, executable)) {
            return true;
        }
    }
    return false;
}

}  // namespace FileFilter
