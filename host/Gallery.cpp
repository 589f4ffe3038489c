/*
 * Builds the host's fixed gallery categories once and finds them by an exact, case-sensitive match
 * of their identifier.
 */
#include "host/Gallery.h"

#include <utility>

TGallery::TGallery(IdeVersion version) {
    // The categories of new Delphi items.
    for (const auto& [id, name] : {std::pair{"Borland.Delphi.New", "Delphi Projects"},
                                   std::pair{"Borland.Delphi.NewFiles", "Delphi Files"}}) {
        FCategories.emplace_back(new THostGalleryCategory(version, id, name));
    }
}

IPtr<IOTAGalleryCategory> TGallery::FindCategory(const std::string& idString) const {
    for (const IPtr<THostGalleryCategory>& category : FCategories) {
        if (category->GetIDString() == idString) {
            // The caller gets its own reference beside the one FCategories keeps.
            return IPtr<IOTAGalleryCategory>(category.get());
        }
    }
    return {};
}
