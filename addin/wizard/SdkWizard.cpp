/*
 * Connects the project wizard to the IDE through the Open Tools API. Execute runs the dialog,
 * wraps its answers in a TLsSdkPorCreator and passes that to CreateModule; the IDE then calls back
 * into the creator for the project's properties and its source file. The settings travel by value
 * from dialog to creator to source file, and the program text is generated only when GetSource is
 * called.
 */
#include "addin/wizard/SdkWizard.h"

#include "addin/ide/IdeServices.h"
#include "addin/wizard/FormWizard.h"
#include "addin/wizard/SdkSource.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/MessageBox.h"
#include "platform/winapi/ResourceIcons.h"

#include <optional>
#include <utility>

namespace {

// In the Open Tools API an age of -1 marks source that is not yet saved on disk.
constexpr TDateTime kNeverSaved = -1.0;

// The dialog's answers; nothing when it was cancelled.
std::optional<SdkSource::TProjectSettings> AskSettings() {
    TFrmWizard form;
    if (Forms::ShowModal(form) != IDOK) {
        return std::nullopt;
    }
    // Read here because the form and its edits are destroyed on return.
    return form.Settings();
}

}  // namespace

std::string TLsWinSDKProjectWizard::GetIDString() {
    return "LsWin32_SDK_Project";
}

std::string TLsWinSDKProjectWizard::GetName() {
    return "Win32 SDK工程";
}

int TLsWinSDKProjectWizard::GetState() {
    return wsEnabled;
}

void TLsWinSDKProjectWizard::Execute() {
    const std::optional<SdkSource::TProjectSettings> settings = AskSettings();
    if (!settings) {
        return;
    }
    // An exception thrown while the creator is made or CreateModule runs ends in the message box
    // and does not pass to Execute's caller.
    try {
        // The IPtr holds a reference for the whole CreateModule call, during which the IDE may
        // take and release its own.
        const IPtr<IOTAProjectCreator> creator(new TLsSdkPorCreator(*settings));
        IdeServices::Get<IOTAModuleServices>()->CreateModule(creator.get());
    } catch (...) {
        // Owned by the application, which has no window of its own here.
        MessageBoxA(nullptr, "Win32 SDK 工程想到创建失败\r\nproject's sources.", "错误",
                    MB_OK | MB_ICONERROR);
    }
}

std::string TLsWinSDKProjectWizard::GetAuthor() {
    return "青岚";
}

std::string TLsWinSDKProjectWizard::GetComment() {
    return "Win32 SDK 工程模板创建";
}

std::string TLsWinSDKProjectWizard::GetPage() {
    return BuildProfile::kWizardPage;
}

HICON TLsWinSDKProjectWizard::GetGlyph() {
    // The icon is looked up in this library's module, not in the IDE's executable.
    return LoadIcon(ModuleInstance(BuildProfile::kLibraryName), "SDK");
}

std::string TLsWinSDKProjectWizard::GetDesigner() {
    return "dfm";
}

IPtr<IOTAGalleryCategory> TLsWinSDKProjectWizard::GetGalleryCategory() {
    return IdeServices::Get<IOTAGalleryCategoryManager>()->FindCategory("Borland.Delphi.New");
}

std::string TLsWinSDKProjectWizard::GetPersonality() {
    return sDelphiPersonality;
}

TLsSdkPorCreator::TLsSdkPorCreator(SdkSource::TProjectSettings settings)
    : FSettings(std::move(settings)) {}

HRESULT TLsSdkPorCreator::QueryInterface(const GUID& iid, void** object) {
    // Refuses IOTAProjectCreator50 in a build whose profile does not answer it, and clears the
    // result pointer as COM requires. Other interfaces, and a null `object`, go on to the
    // inherited implementation.
    if (object && !BuildProfile::kAnswersProjectCreator50 &&
        iid == IOTAProjectCreator50::IID.For(Version())) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    return TImplementation::QueryInterface(iid, object);
}

std::string TLsSdkPorCreator::GetCreatorType() {
    return sApplication;
}

bool TLsSdkPorCreator::GetExisting() {
    return false;
}

std::string TLsSdkPorCreator::GetFileSystem() {
    return {};
}

IPtr<IOTAModule> TLsSdkPorCreator::GetOwner() {
    return SdkWizard::FindOwningProjectGroup();
}

bool TLsSdkPorCreator::GetUnnamed() {
    // With no file name given either, the IDE treats the project as unnamed and asks for a name on
    // saving.
    return true;
}

std::string TLsSdkPorCreator::GetFileName() {
    return {};
}

std::string TLsSdkPorCreator::GetOptionFileName() {
    return {};
}

bool TLsSdkPorCreator::GetShowSource() {
    return true;
}

void TLsSdkPorCreator::NewDefaultModule() {}

IPtr<IOTAFile> TLsSdkPorCreator::NewOptionSource(const std::string&) {
    return {};
}

void TLsSdkPorCreator::NewProjectResource(IOTAProject*) {}

IPtr<IOTAFile> TLsSdkPorCreator::NewProjectSource(const std::string& projectName) {
    // The file gets its own copy of the settings, so it does not depend on the creator staying
    // alive.
    return IPtr<IOTAFile>(new TLsSdkProjectSourceFile(projectName, FSettings));
}

void TLsSdkPorCreator::NewDefaultProjectModule(IOTAProject*) {
    NewDefaultModule();
}

std::string TLsSdkPorCreator::GetProjectPersonality() {
    return sDelphiPersonality;
}

TLsSdkProjectSourceFile::TLsSdkProjectSourceFile(std::string projectName,
                                                 SdkSource::TProjectSettings settings)
    : FProjectName(std::move(projectName)), FSettings(std::move(settings)) {}

std::string TLsSdkProjectSourceFile::GetSource() {
    // Read for the empty project too, which does not use it.
    const std::string sourceTemplate = SdkSource::LoadTemplate();
    // ProjectText applies the defaults to its own copy of the window settings, so FSettings stays
    // unchanged and repeated calls start from the same answers.
    return SdkSource::ProjectText(sourceTemplate, FProjectName, FSettings);
}

TDateTime TLsSdkProjectSourceFile::GetAge() {
    return kNeverSaved;
}

namespace SdkWizard {

IPtr<IOTAModule> FindOwningProjectGroup() {
    const IPtr<IOTAModuleServices> services = IdeServices::Get<IOTAModuleServices>();
    for (int i = 0; i < services->GetModuleCount(); ++i) {
        const IPtr<IOTAModule> module = services->GetModule(i);
        // A module that is no project group yields an empty pointer here, and the search goes on
        // to the next one.
        if (const IPtr<IOTAProjectGroup> group =
                Supports<IOTAProjectGroup>(module.get(), BuildProfile::kIdeVersion)) {
            return IPtr<IOTAModule>(group.get());
        }
    }
    return {};
}

}  // namespace SdkWizard
