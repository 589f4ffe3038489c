#pragma once
// Unit SdkWizard: the "Win32 SDK工程" entry of the IDE's object repository.
// Its Execute asks the wizard dialog for the kind of program and, for
// "Hello World", its main window; the project creator then hands the IDE
// the program's source, generated from the dialog's answers.

#include "addin/ide/BuildProfile.h"
#include "addin/wizard/SdkSource.h"
#include "platform/ota/Modules.h"
#include "platform/ota/Repository.h"

#include <string>

// IOTARepositoryWizard80 is new in Delphi 2007, so the Delphi 7 build
// answers up to IOTARepositoryWizard60 only.
class TLsWinSDKProjectWizard
    : public TNotifierObject<BuildProfile::kIdeVersion, IOTAProjectWizard, IOTARepositoryWizard80> {
public:
    std::string GetIDString() override;
    std::string GetName() override;
    int GetState() override;
    void Execute() override;
    std::string GetAuthor() override;
    std::string GetComment() override;
    std::string GetPage() override;
    HICON GetGlyph() override;
    std::string GetDesigner() override;
    IPtr<IOTAGalleryCategory> GetGalleryCategory() override;
    std::string GetPersonality() override;
};

// The project creator: a new, unnamed application whose source is a
// TLsSdkProjectSourceFile for the settings it was made with.
// IOTAProjectCreator80 is new in Delphi 2007; that build answers it but not
// IOTAProjectCreator50, which it extends.
class TLsSdkPorCreator : public TInterfaced<BuildProfile::kIdeVersion, IOTAProjectCreator80> {
    using TImplementation = TInterfaced<BuildProfile::kIdeVersion, IOTAProjectCreator80>;

public:
    explicit TLsSdkPorCreator(SdkSource::TProjectSettings settings);

    HRESULT QueryInterface(const GUID& iid, void** object) override;

    std::string GetCreatorType() override;
    bool GetExisting() override;
    std::string GetFileSystem() override;
    IPtr<IOTAModule> GetOwner() override;
    bool GetUnnamed() override;
    std::string GetFileName() override;
    std::string GetOptionFileName() override;
    bool GetShowSource() override;
    void NewDefaultModule() override;
    IPtr<IOTAFile> NewOptionSource(const std::string& projectName) override;
    void NewProjectResource(IOTAProject* project) override;
    IPtr<IOTAFile> NewProjectSource(const std::string& projectName) override;
    void NewDefaultProjectModule(IOTAProject* project) override;
    std::string GetProjectPersonality() override;

    const SdkSource::TProjectSettings FSettings;
};

class TLsSdkProjectSourceFile : public TInterfaced<BuildProfile::kIdeVersion, IOTAFile> {
public:
    TLsSdkProjectSourceFile(std::string projectName, SdkSource::TProjectSettings settings);

    // Built anew from the settings on every call.
    std::string GetSource() override;
    TDateTime GetAge() override;

    const std::string FProjectName;
    const SdkSource::TProjectSettings FSettings;
};

namespace SdkWizard {

// The first open project group in the module services' order; nil for none.
IPtr<IOTAModule> FindOwningProjectGroup();

}  // namespace SdkWizard
