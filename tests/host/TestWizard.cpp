/*
 * Implements a wizard, a project creator and a source file that stand on the expert's side of the
 * tools API. When the host runs the wizard, Execute hands a creator to the module services, and
 * the host then questions that creator for the project's type, name and source. Creator and source
 * file write to one shared call log, when there is one, so a test can check the order of the
 * host's calls across both.
 */
#include "tests/host/TestWizard.h"

#include "platform/winapi/ShellIcons.h"

#include <QPixmap>
#include <stdexcept>
#include <utility>

namespace TestWizard {

namespace {

class TSourceFile : public TInterfacedFor<TGivenVersion, IOTAFile> {
public:
    // The log is borrowed and may be null; when given, it must outlive this file.
    TSourceFile(IdeVersion version, TCallLog* log, std::string source)
        : TInterfacedFor(version), FLog(log), FSource(std::move(source)) {}

    std::string GetSource() override {
        if (FLog) {
            FLog->push_back("GetSource");
        }
        return FSource;
    }
    TDateTime GetAge() override { return -1; }

private:
    TCallLog* FLog;
    std::string FSource;
};

QPixmap Filled(const QColor& colour) {
    QPixmap pixmap(32, 32);
    pixmap.fill(colour);
    return pixmap;
}

}  // namespace

// For "Project1" the first line is "program Project1;". The name goes in as it is, in whatever
// encoding the caller has it.
std::string SourceFor(const std::string& projectName) {
    // "青岚" in GBK.
    return "program " + projectName + ";\r\n// \xC7\xE0\xE1\xB0\r\nbegin\r\nend.";
}

IdeVersion VersionOf(IInterface* services) {
    // Only the Delphi 7 interface is probed; services that don't answer to it count as 2007's.
    return Supports<IOTAServices>(services, IdeVersion::D7) ? IdeVersion::D7 : IdeVersion::D2007;
}

TCreator::TCreator(IdeVersion version, TCallLog* log, IPtr<IOTAModule> owner,
                   std::string creatorType)
    : TInterfacedFor(version),
      FLog(log),
      FOwner(std::move(owner)),
      FCreatorType(std::move(creatorType)) {}

void TCreator::Log(std::string call) {
    if (FLog) {
        FLog->push_back(std::move(call));
    }
}

std::string TCreator::GetCreatorType() {
    Log("GetCreatorType");
    return FCreatorType;
}

bool TCreator::GetExisting() {
    Log("GetExisting");
    return false;
}

std::string TCreator::GetFileSystem() {
    Log("GetFileSystem");
    return {};
}

IPtr<IOTAModule> TCreator::GetOwner() {
    Log("GetOwner");
    return FOwner;
}

bool TCreator::GetUnnamed() {
    Log("GetUnnamed");
    // Together with the empty file name this leaves naming the project to the host, as in
    // "Project1.dpr".
    return true;
}

std::string TCreator::GetFileName() {
    Log("GetFileName");
    return {};
}

std::string TCreator::GetOptionFileName() {
    Log("GetOptionFileName");
    return {};
}

bool TCreator::GetShowSource() {
    Log("GetShowSource");
    return true;
}

void TCreator::NewDefaultModule() {
    Log("NewDefaultModule");
}

IPtr<IOTAFile> TCreator::NewOptionSource(const std::string& projectName) {
    Log("NewOptionSource " + projectName);
    return {};
}

void TCreator::NewProjectResource(IOTAProject* project) {
    // The project is dereferenced for the log entry, so the host must pass a real one, already
    // able to give its file name.
    Log("NewProjectResource " + project->GetFileName());
}

IPtr<IOTAFile> TCreator::NewProjectSource(const std::string& projectName) {
    Log("NewProjectSource " + projectName);
    // The file gets the same log, so its "GetSource" lands after this creator's own entries.
    return IPtr<IOTAFile>(new TSourceFile(Version(), FLog, SourceFor(projectName)));
}

void TCreator::NewDefaultProjectModule(IOTAProject* project) {
    Log("NewDefaultProjectModule " + project->GetFileName());
}

std::string TCreator::GetProjectPersonality() {
    Log("GetProjectPersonality");
    return sDelphiPersonality;
}

// FInfo is declared before FGlyph and so is initialised first. The glyph must read its colour from
// FInfo, as the parameter has been moved from by then.
TWizard::TWizard(IdeVersion version, TWizardInfo info, bool* freed)
    : TInterfacedFor(version),
      FInfo(std::move(info)),
      FFreed(freed),
      FGlyph(CreateIconFromPixmap(Filled(FInfo.GlyphColour))) {}

TWizard::~TWizard() {
    // The glyph is the wizard's: the host must not have freed it.
    DestroyIcon(FGlyph);
    if (FFreed) {
        *FFreed = true;
    }
}

void TWizard::Execute() {
    // Counted before the early return and before anything can throw, so each attempt shows in
    // Executed.
    ++FExecuted;
    if (!FInfo.CreatesProject) {
        return;
    }
    // Looked up on each run through the global services, so the wizard can be constructed without
    // them.
    const IPtr<IOTAModuleServices> services =
        Supports<IOTAModuleServices>(BorlandIDEServices, Version());
    if (!services) {
        throw std::runtime_error("no module services");
    }
    services->CreateModule(new TCreator(Version(), nullptr));
}

IPtr<IOTAGalleryCategory> TWizard::GetGalleryCategory() {
    const IPtr<IOTAGalleryCategoryManager> gallery =
        Supports<IOTAGalleryCategoryManager>(BorlandIDEServices, Version());
    // Without a gallery manager, as under Delphi 7, the wizard reports no category.
    return gallery ? gallery->FindCategory(FInfo.Category) : IPtr<IOTAGalleryCategory>();
}

}  // namespace TestWizard
