/*
 * Picks the repository wizards out of the registered ones and reads what is needed to list each,
 * in registration order. PageOf decides both the page and whether a wizard is listed at all: an
 * empty page leaves it out.
 */
#include "host/Repository.h"

namespace {

// Empty for a wizard the repository does not list.
std::string PageOf(IOTARepositoryWizard* wizard, IdeVersion version) {
    const IPtr<IOTARepositoryWizard80> wizard80 = Supports<IOTARepositoryWizard80>(wizard, version);
    if (!wizard80) {
        return wizard->GetPage();
    }
    if (wizard80->GetPersonality() != sDelphiPersonality) {
        return {};
    }
    // A wizard with the newer interface may still have no category; the older page name then
    // stands in.
    const IPtr<IOTAGalleryCategory> category = wizard80->GetGalleryCategory();
    return category ? category->GetDisplayName() : wizard->GetPage();
}

}  // namespace

namespace Repository {

std::vector<TRepositoryItem> Items(const std::vector<IPtr<IOTAWizard>>& wizards,
                                   IdeVersion version) {
    std::vector<TRepositoryItem> items;
    for (const IPtr<IOTAWizard>& registered : wizards) {
        IPtr<IOTARepositoryWizard> wizard =
            Supports<IOTARepositoryWizard>(registered.get(), version);
        if (!wizard) {
            continue;
        }
        std::string page = PageOf(wizard.get(), version);
        if (page.empty()) {
            continue;
        }
        // The wizard is copied into the item, not moved, because the initializers after it still
        // call through it.
        TRepositoryItem item{wizard,
                             std::move(page),
                             wizard->GetIDString(),
                             wizard->GetName(),
                             wizard->GetAuthor(),
                             wizard->GetComment(),
                             wizard->GetGlyph()};
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace Repository
