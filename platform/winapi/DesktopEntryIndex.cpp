#include "platform/winapi/DesktopEntryIndex.h"

#include "platform/winapi/DesktopEntry.h"
#include "platform/winapi/ExecutablePath.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The desktop file IDs and files below one applications folder, sorted by
// ID so that the result does not depend on the order of directory entries.
std::vector<std::pair<std::string, std::string>> EntryFiles(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                        error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path& file = it->path();
        if (file.extension() != ".desktop" || !it->is_regular_file(error)) {
            continue;
        }
        std::string id = file.lexically_relative(folder).string();
        std::replace(id.begin(), id.end(), '/', '-');
        files.emplace_back(std::move(id), file.string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The real path of an Exec program: a bare name goes through PATH as the
// launcher would look it up; empty when it names no file.
std::string ProgramFile(const std::string& word) {
    const std::string file = word.find('/') == std::string::npos ? ExecutablePath::Find(word)
                             : word.front() == '/'               ? word
                                                                 : std::string();
    std::error_code error;
    const fs::path real = file.empty() ? fs::path() : fs::canonical(file, error);
    return error ? std::string() : real.string();
}

}  // namespace

TDesktopEntryIndex::TDesktopEntryIndex(const std::vector<std::string>& dataDirs) {
    std::set<std::string> seenIds;
    for (const std::string& dir : dataDirs) {
        for (const auto& [id, file] : EntryFiles(fs::path(dir) / "applications")) {
            if (seenIds.insert(id).second) {
                Add(file);
            }
        }
    }
}

// Hidden=true means the entry was deleted (and it still hides the entries of
// the same ID below). NoDisplay=true only keeps an application out of the
// menus: it is installed, and its icon is still the program's.
void TDesktopEntryIndex::Add(const std::string& file) {
    std::ifstream stream(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(stream),
                           std::istreambuf_iterator<char>()};
    const TDesktopEntry entry = DesktopEntry::Parse(text);
    if (entry.Hidden || entry.Type != "Application" || entry.Icon.empty()) {
        return;
    }
    const std::vector<std::string> words = DesktopEntry::ExecWords(entry.Exec);
    const std::string program = words.empty() ? std::string() : ProgramFile(words.front());
    if (program.empty()) {
        return;
    }
    TClaims& claims = FByProgram[program];
    if (std::all_of(words.begin() + 1, words.end(), DesktopEntry::IsFieldCode)) {
        if (claims.Bare.empty()) {
            claims.Bare = entry.Icon;
        }
    } else if (claims.WithArguments.empty()) {
        claims.WithArguments = entry.Icon;
    } else if (claims.WithArguments != entry.Icon) {
        claims.Disputed = true;
    }
}

const std::string& TDesktopEntryIndex::IconOf(const std::string& program) const {
    static const std::string none;
    const auto found = FByProgram.find(program);
    if (found == FByProgram.end()) {
        return none;
    }
    const TClaims& claims = found->second;
    return !claims.Bare.empty() ? claims.Bare : claims.Disputed ? none : claims.WithArguments;
}
