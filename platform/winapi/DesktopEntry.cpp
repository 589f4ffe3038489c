#include "platform/winapi/DesktopEntry.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Unknown escapes stay as they are: the Exec quoting reads them next.
std::string Unescaped(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept, so the ++i below stays in
        // range.
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[++i]) {
            case 's':
                text += ' ';
                break;
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case 'r':
                text += '\r';
                break;
            case '\\':
                text += '\\';
                break;
            default:
                text += '\\';
                text += value[i];
        }
    }
    return text;
}

}  // namespace

namespace DesktopEntry {

TDesktopEntry Parse(std::string_view text) {
    TDesktopEntry entry;
    bool inEntryGroup = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // Any other group header switches reading off again, so an Exec in a later group
            // cannot replace this one.
            inEntryGroup = line == "[Desktop Entry]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inEntryGroup || equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = Trimmed(line.substr(0, equals));
        // Trimmed before unescaping, so a blank written as \s at either end survives. When a key
        // is repeated, the last value wins.
        const std::string value = Unescaped(Trimmed(line.substr(equals + 1)));
        if (key == "Type") {
            entry.Type = value;
        } else if (key == "Exec") {
            entry.Exec = value;
        } else if (key == "Icon") {
            entry.Icon = value;
        } else if (key == "Hidden") {
            entry.Hidden = value == "true";
        }
    }
    return entry;
}

std::vector<std::string> ExecWords(std::string_view exec) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size()) {
                word += exec[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (IsBlank(c)) {
            if (inWord) {
                words.push_back(std::move(word));
                // A moved-from string has unspecified contents; the next word must start empty.
                word.clear();
                inWord = false;
            }
        } else {
            if (c == '"') {
                quoted = true;
            } else {
                word += c;
            }
            // Set by an opening quote too, so `a "" b` gives three words, the middle one empty.
            inWord = true;
        }
    }
    // The last word has no blank after it; an unclosed quote also ends here.
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

bool IsFieldCode(std::string_view word) {
    // Only a whole word counts: "%f" does, "%%" and "--file=%f" do not.
    return word.size() == 2 && word[0] == '%' &&
           std::string_view("fFuUdDnNickvm").find(word[1]) != std::string_view::npos;
}

}  // namespace DesktopEntry
