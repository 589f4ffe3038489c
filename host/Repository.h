#pragma once
// The object repository's items: the registered wizards that belong in it,
// each on its page. Delphi 7 files a wizard under its GetPage; Delphi 2007
// under the display name of its gallery category, for the Delphi
// personality only (a wizard without a category keeps its page).

#include "platform/ota/Repository.h"

#include <string>
#include <vector>

struct TRepositoryItem {
    IPtr<IOTARepositoryWizard> Wizard;
    std::string Page;  // ANSI, as every text here
    std::string IDString;
    std::string Name;
    std::string Author;
    std::string Comment;
    HICON Glyph;  // the wizard's own: shown, never freed
};

namespace Repository {

// In the order the wizards were registered.
std::vector<TRepositoryItem> Items(const std::vector<IPtr<IOTAWizard>>& wizards,
                                   IdeVersion version);

}  // namespace Repository
