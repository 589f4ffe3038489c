#pragma once
// The installer's registry work, one piece for its window and its command
// line: which known IDEs the current user has, whether the add-in is
// registered with each, and writing or removing the value in each IDE's
// "Experts" key through which the IDE loads the add-in library.

#include <string>
#include <vector>

#include "platform/winapi/Registry.h"
#include "setup/KnownIdes.h"

// What one pass over a list of IDEs did, and the report of it. Texts are
// ANSI, each name followed by CR LF.
struct TRegistrationOutcome {
    bool Registering = true;
    std::vector<const TIdeRelease*> Changed;
    // Registering only: IDEs left alone because their library is missing.
    std::vector<std::string> Missing;
    // IDEs that were in the asked state already (only when asked to skip them).
    std::vector<const TIdeRelease*> Unchanged;

    // "安装成功" or "安装失败" with the IDEs registered and the libraries
    // missing, or "已经取消" with the IDEs removed; then the IDEs found in
    // that state already.
    std::string Text() const;
};

class TExpertsRegistration {
public:
    // The registry is borrowed, and left without an open key after each call.
    // `libraryFolder` holds the add-in libraries, with the trailing "/".
    TExpertsRegistration(TRegistry& registry, std::string libraryFolder);

    // The IDE's version key exists: it is installed for the current user.
    bool IsFound(const TIdeRelease& ide) const;
    // Its "Experts" key holds the add-in's value, whatever the path.
    bool IsRegistered(const TIdeRelease& ide) const;

    // Registers the add-in with each of `ides` in order, or removes it.
    // Registering leaves out an IDE whose library is missing, as the IDE
    // would fail on it at its next start. With `skipDone`, IDEs already in
    // that state (registered with this folder's library, or without a value)
    // are left alone. A registry failure throws ERegistryException; the
    // values changed before it stay.
    TRegistrationOutcome Apply(const std::vector<const TIdeRelease*>& ides, bool registering,
                               bool skipDone);

    std::string LibraryPath(const TIdeRelease& ide) const;

private:
    bool LibraryExists(const TIdeRelease& ide) const;
    bool IsInState(const TIdeRelease& ide, bool registered) const;
    void ChangeExpertsValue(const TIdeRelease& ide, bool registering);

    TRegistry& FRegistry;
    std::string FLibraryFolder;
};
