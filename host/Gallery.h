#pragma once
// The Delphi 2007 host's gallery categories: the object repository files
// wizards under them, and wizards look them up by identifier.

#include "host/HostObject.h"
#include "platform/ota/Repository.h"

#include <string>
#include <utility>
#include <vector>

class THostGalleryCategory : public THostObject<IOTAGalleryCategory> {
public:
    THostGalleryCategory(IdeVersion version, std::string idString, std::string displayName)
        : THostObject<IOTAGalleryCategory>(version),
          FIDString(std::move(idString)),
          FDisplayName(std::move(displayName)) {}

    std::string GetDisplayName() override { return FDisplayName; }
    std::string GetIDString() override { return FIDString; }

private:
    std::string FIDString;
    std::string FDisplayName;
};

class TGallery {
public:
    explicit TGallery(IdeVersion version);

    // Nil for an identifier the host does not know.
    IPtr<IOTAGalleryCategory> FindCategory(const std::string& idString) const;

private:
    std::vector<IPtr<THostGalleryCategory>> FCategories;
};
