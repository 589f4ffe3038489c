#pragma once
// A repository wizard of the tests' own, with the creator and source file it
// hands the host, each writing down what the host asks of it. The version
// is the host's, found by asking its services.

#include "platform/ota/Modules.h"
#include "platform/ota/Repository.h"

#include <QColor>
#include <string>
#include <vector>

namespace TestWizard {

using TCallLog = std::vector<std::string>;

// The text NewProjectSource's file gives: GBK, CR LF, no line break at the end.
std::string SourceFor(const std::string& projectName);

// The version of the host behind `services`.
IdeVersion VersionOf(IInterface* services);

struct TWizardInfo {
    std::string IDString = "Test.Wizard";
    std::string Name = "Test wizard";
    std::string Author = "Tester";
    std::string Comment = "Makes a test project";
    std::string Page = "New";
    std::string Category = "Borland.Delphi.New";  // 2007: the gallery category
    std::string Personality = sDelphiPersonality;
    QColor GlyphColour = Qt::red;
    bool CreatesProject = true;  // Execute asks the module services for one
};

class TCreator : public TInterfacedFor<TGivenVersion, IOTAProjectCreator80> {
public:
    TCreator(IdeVersion version, TCallLog* log, IPtr<IOTAModule> owner = {},
             std::string creatorType = sApplication);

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

private:
    void Log(std::string call);

    TCallLog* FLog;
    IPtr<IOTAModule> FOwner;
    std::string FCreatorType;
};

class TWizard : public TInterfacedFor<TGivenVersion, IOTAProjectWizard, IOTARepositoryWizard80> {
public:
    // `freed`, when given, is set when the last reference goes.
    TWizard(IdeVersion version, TWizardInfo info, bool* freed = nullptr);
    ~TWizard() override;

    // As handed to RegisterPackageWizard.
    IOTAWizard* AsWizard() { return static_cast<IOTAProjectWizard*>(this); }

    void AfterSave() override {}
    void BeforeSave() override {}
    void Destroyed() override {}
    void Modified() override {}
    std::string GetIDString() override { return FInfo.IDString; }
    std::string GetName() override { return FInfo.Name; }
    int GetState() override { return wsEnabled; }
    void Execute() override;
    std::string GetAuthor() override { return FInfo.Author; }
    std::string GetComment() override { return FInfo.Comment; }
    std::string GetPage() override { return FInfo.Page; }
    HICON GetGlyph() override { return FGlyph; }
    std::string GetDesigner() override { return "dfm"; }
    IPtr<IOTAGalleryCategory> GetGalleryCategory() override;
    std::string GetPersonality() override { return FInfo.Personality; }

    int Executed() const { return FExecuted; }

private:
    TWizardInfo FInfo;
    bool* FFreed;
    HICON FGlyph;
    int FExecuted = 0;
};

}  // namespace TestWizard
