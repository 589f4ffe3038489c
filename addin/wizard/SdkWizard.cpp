#include "addin/wizard/SdkWizard.h"

#include "addin/core/IdeServices.h"
#include "addin/wizard/FormWizard.h"
#include "addin/wizard/RadioGroup.h"
#include "addin/wizard/SdkSource.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/MessageBox.h"
#include "platform/winapi/ResourceIcons.h"

#include <QLineEdit>

bool SdkEmptyProject = false;
std::int32_t SdkLeft = 0;
std::int32_t SdkTop = 0;
std::int32_t SdkWidth = 0;
std::int32_t SdkHeight = 0;
std::string SdkTitle;
std::string SdkClassName;

namespace {

constexpr int kEmptyProjectItem = 0;
constexpr TDateTime kNeverSaved = -1.0;

std::int32_t NumberOf(const QLineEdit* edit) {
    return FormWizard::StrToInt(ToAnsi(edit->text()));
}

// Takes the dialog's answers; false when it was cancelled.
bool AskSettings() {
    TFrmWizard form;
    if (Forms::ShowModal(form) != IDOK) {
        return false;
    }
    SdkEmptyProject = form.RadioGroup1->ItemIndex() == kEmptyProjectItem;
    if (!SdkEmptyProject) {
        SdkLeft = NumberOf(form.EdtLeft);
        SdkWidth = NumberOf(form.EdtWidth);
        SdkTop = NumberOf(form.EdtTop);
        SdkHeight = NumberOf(form.EdtHeight);
        SdkTitle = ToAnsi(form.Edit2->text());
        SdkClassName = ToAnsi(form.Edit1->text());
    }
    return true;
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
    SdkTitle.clear();
    SdkClassName.clear();
    SdkLeft = 0;
    SdkTop = 0;
    SdkWidth = 0;
    SdkHeight = 0;
    if (!AskSettings()) {
        return;
    }
    try {
        const IPtr<IOTAProjectCreator> creator(new TLsSdkPorCreator);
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

HRESULT TLsSdkPorCreator::QueryInterface(const GUID& iid, void** object) {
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
    return IPtr<IOTAFile>(new TLsSdkProjectSourceFile(projectName));
}

void TLsSdkPorCreator::NewDefaultProjectModule(IOTAProject*) {
    NewDefaultModule();
}

std::string TLsSdkPorCreator::GetProjectPersonality() {
    return sDelphiPersonality;
}

TLsSdkProjectSourceFile::TLsSdkProjectSourceFile(std::string projectName)
    : FProjectName(std::move(projectName)) {}

std::string TLsSdkProjectSourceFile::GetSource() {
    // Read for the empty project too, which does not use it.
    const std::string sourceTemplate = SdkSource::LoadTemplate();
    if (SdkEmptyProject) {
        return SdkSource::EmptyProjectText(FProjectName);
    }
    SdkSource::TWindowSettings window{SdkLeft, SdkTop, SdkWidth, SdkHeight, SdkTitle, SdkClassName};
    SdkSource::ApplyDefaults(window);
    SdkTitle = window.Title;
    SdkClassName = window.ClassName;
    return SdkSource::HelloWorldText(sourceTemplate, FProjectName, window);
}

TDateTime TLsSdkProjectSourceFile::GetAge() {
    return kNeverSaved;
}

namespace SdkWizard {

IPtr<IOTAModule> FindOwningProjectGroup() {
    const IPtr<IOTAModuleServices> services = IdeServices::Get<IOTAModuleServices>();
    for (int i = 0; i < services->GetModuleCount(); ++i) {
        const IPtr<IOTAModule> module = services->GetModule(i);
        if (const IPtr<IOTAProjectGroup> group =
                Supports<IOTAProjectGroup>(module.get(), BuildProfile::kIdeVersion)) {
            return IPtr<IOTAModule>(group.get());
        }
    }
    return {};
}

}  // namespace SdkWizard
