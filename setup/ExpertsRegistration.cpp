/*
 * Decides for each IDE whether to write, delete or leave its add-in value, and words the result as
 * a report. Apply sorts each IDE into one of three lists (library missing, already done, changed),
 * and Text turns those lists into headed blocks. The registry calls share one borrowed TRegistry
 * with a single open key, so a method that opens a key closes it before another opens its own.
 */
#include "setup/ExpertsRegistration.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/rtl/SysUtils.h"
#include "platform/winapi/CodePage.h"

namespace {

// Closes the open key however the block is left: a key name is taken
// relative to the open key, so a key left open would misdirect the next one.
class TKeyCloser {
public:
    explicit TKeyCloser(TRegistry& registry) : FRegistry(registry) {}
    ~TKeyCloser() { FRegistry.CloseKey(); }
    TKeyCloser(const TKeyCloser&) = delete;
    TKeyCloser& operator=(const TKeyCloser&) = delete;

private:
    TRegistry& FRegistry;
};

std::string NameLines(const std::vector<const TIdeRelease*>& ides) {
    std::string lines;
    for (const TIdeRelease* ide : ides) {
        lines += std::string(ide->Name) + "\r\n";
    }
    return lines;
}

}  // namespace

std::string TRegistrationOutcome::Text() const {
    std::string text;
    if (!Registering) {
        // With both lists empty the heading still appears, so the report is never blank; if every
        // IDE was skipped, only the second block is written.
        if (!Changed.empty() || Unchanged.empty()) {
            text = "已经取消\r\n" + NameLines(Changed);
        }
        if (!Unchanged.empty()) {
            text += "尚未安装\r\n" + NameLines(Unchanged);
        }
        return text;
    }
    // One library missing and nothing changed gives the failure heading and the missing line; one
    // IDE changed beside it gives the success heading, that IDE's name, then the line.
    if (!Changed.empty() || !Missing.empty() || Unchanged.empty()) {
        text = (Changed.empty() ? "安装失败\r\n" : "安装成功\r\n") + NameLines(Changed);
        for (const std::string& line : Missing) {
            text += line + "\r\n";
        }
    }
    if (!Unchanged.empty()) {
        text += "已经安装\r\n" + NameLines(Unchanged);
    }
    return text;
}

TExpertsRegistration::TExpertsRegistration(TRegistry& registry, std::string libraryFolder)
    : FRegistry(registry), FLibraryFolder(std::move(libraryFolder)) {}

bool TExpertsRegistration::IsFound(const TIdeRelease& ide) const {
    return FRegistry.KeyExists(ide.RegistryKey);
}

bool TExpertsRegistration::IsRegistered(const TIdeRelease& ide) const {
    TKeyCloser closer(FRegistry);
    return FRegistry.OpenKey(ide.ExpertsKey(), false) && FRegistry.ValueExists(ide.Library);
}

// Without a value, removal is done and registration is not; with one, removal is not done, and
// registration is done only if the path matches too.
bool TExpertsRegistration::IsInState(const TIdeRelease& ide, bool registered) const {
    const bool hasValue = IsRegistered(ide);
    if (!hasValue || !registered) {
        return hasValue == registered;
    }
    // A value left by an installation elsewhere is put right.
    TKeyCloser closer(FRegistry);
    return FRegistry.OpenKey(ide.ExpertsKey(), false) &&
           FRegistry.ReadString(ide.Library) == LibraryPath(ide);
}

TRegistrationOutcome TExpertsRegistration::Apply(const std::vector<const TIdeRelease*>& ides,
                                                 bool registering, bool skipDone) {
    TRegistrationOutcome outcome;
    outcome.Registering = registering;
    for (const TIdeRelease* ide : ides) {
        // Checked before the state, so an IDE registered with this very path still lands in
        // Missing once the file is gone. Removal needs no library.
        if (registering && !LibraryExists(*ide)) {
            outcome.Missing.push_back(std::string(ide->Name) + " 未安装：缺少 " +
                                      LibraryPath(*ide));
            continue;
        }
        if (skipDone && IsInState(*ide, registering)) {
            outcome.Unchanged.push_back(ide);
            continue;
        }
        ChangeExpertsValue(*ide, registering);
        outcome.Changed.push_back(ide);
    }
    return outcome;
}

void TExpertsRegistration::ChangeExpertsValue(const TIdeRelease& ide, bool registering) {
    TKeyCloser closer(FRegistry);
    // A key that cannot be opened or created shows as the write's failure.
    FRegistry.OpenKey(ide.ExpertsKey(), true);
    // An absent value passes as removed, so Apply lists that IDE as changed.
    if (registering) {
        FRegistry.WriteString(ide.Library, LibraryPath(ide));
    } else if (FRegistry.ValueExists(ide.Library) && !FRegistry.DeleteValue(ide.Library)) {
        // Otherwise the report would tell of a removal while the IDE still loads the add-in.
        throw ERegistryException(SysUtils::Format("Failed to delete value '%s'", ide.Library));
    }
}

std::string TExpertsRegistration::LibraryPath(const TIdeRelease& ide) const {
    return FLibraryFolder + ide.LibraryFile();
}

bool TExpertsRegistration::LibraryExists(const TIdeRelease& ide) const {
    std::error_code error;
    // The error_code overload makes a path that cannot be examined count as missing instead of
    // throwing.
    return std::filesystem::is_regular_file(CodePage::AnsiToUtf8(LibraryPath(ide)), error);
}
