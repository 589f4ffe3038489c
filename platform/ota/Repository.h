#pragma once
// The object repository's side of the tools interface: the wizards it lists
// and, from Delphi 2007 on, the gallery categories it files them under.
// Operations are in their slot order (0 to 2 are IInterface's, 3 to 6
// IOTANotifier's, 7 to 10 IOTAWizard's).

#include "platform/ota/ToolsAPI.h"

#include <string>

struct IOTAGalleryCategory : IInterface {
    static constexpr InterfaceId IID =
        InterfaceId::Since2007("IOTAGalleryCategory", "{E1FEB411-B32F-4587-8C43-FC44FA235D93}");
    using Base = IInterface;

    virtual std::string GetDisplayName() = 0;  // slot 3
    virtual std::string GetIDString() = 0;     // slot 4
};

struct IOTAGalleryCategoryManager : IInterface {
    static constexpr InterfaceId IID = InterfaceId::Since2007(
        "IOTAGalleryCategoryManager", "{5FAFFE12-E1A4-4286-94F9-A025B3C0BF41}");
    using Base = IInterface;

    LS_RESERVED_SLOT(3)
    LS_RESERVED_SLOT(4)
    LS_RESERVED_SLOT(5)
    // slot 6: the category with this identifier; nil for none.
    virtual IPtr<IOTAGalleryCategory> FindCategory(const std::string& idString) = 0;
};

struct IOTARepositoryWizard : IOTAWizard {
    static constexpr InterfaceId IID{"IOTARepositoryWizard",
                                     "{B75C0CE1-EEA6-11D1-9504-00608CCBF153}"};
    using Base = IOTAWizard;

    virtual std::string GetAuthor() = 0;   // slot 11
    virtual std::string GetComment() = 0;  // slot 12
    virtual std::string GetPage() = 0;     // slot 13
    // slot 14: the wizard's icon. The wizard owns it: the repository shows
    // it and never frees it.
    virtual HICON GetGlyph() = 0;
};

// A repository wizard that creates a project; it adds no operation.
struct IOTAProjectWizard : IOTARepositoryWizard {
    static constexpr InterfaceId IID{"IOTAProjectWizard", "{36C8BF36-EFFE-11D1-AB1D-00C04FB16FB3}"};
    using Base = IOTARepositoryWizard;
};

struct IOTARepositoryWizard60 : IOTARepositoryWizard {
    static constexpr InterfaceId IID{"IOTARepositoryWizard60",
                                     "{08FCCD88-3A21-4281-ADC9-62FC034CDD12}"};
    using Base = IOTARepositoryWizard;

    virtual std::string GetDesigner() = 0;  // slot 15
};

struct IOTARepositoryWizard80 : IOTARepositoryWizard60 {
    static constexpr InterfaceId IID =
        InterfaceId::Since2007("IOTARepositoryWizard80", "{D7714D41-BC4A-445E-B695-25A65C2F561E}");
    using Base = IOTARepositoryWizard60;

    virtual IPtr<IOTAGalleryCategory> GetGalleryCategory() = 0;  // slot 16
    virtual std::string GetPersonality() = 0;                    // slot 17
};

// The personality of Delphi in the 2007 IDE's gallery.
inline constexpr const char* sDelphiPersonality = "Delphi.Personality";
