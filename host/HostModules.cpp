/*
 * Keeps the list of open modules and takes a project creator from its first question to an open
 * editor tab. CreateModule puts all its questions to the creator first; only then does it add the
 * project to the group, open the page and append to the module list. From then on a project
 * answers its name and text from its page while that lives, and from its own stored copies
 * afterwards.
 */
#include "host/HostModules.h"

#include "host/EditorPage.h"
#include "host/MainWindow.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <utility>

namespace {

bool IsProjectType(const std::string& creatorType) {
    static constexpr const char* kProjectTypes[] = {sApplication, sConsole, sLibrary, sPackage};
    return std::any_of(std::begin(kProjectTypes), std::end(kProjectTypes),
                       [&](const char* type) { return creatorType == type; });
}

// The group's file as each IDE names it.
std::string GroupFileName(IdeVersion version) {
    return version == IdeVersion::D7 ? "ProjectGroup1.bpg" : "ProjectGroup1.groupproj";
}

}  // namespace

std::string THostProject::GetFileName() {
    return FPage ? FPage->FileName() : FFileName;
}

std::string THostProject::Source() const {
    return FPage ? FPage->Bytes() : FSource;
}

// The source is kept beside the page, so Source still has the text as created once the QPointer
// has gone null; edits made in the tab are not copied here.
void THostProject::SetPage(TEditorPage* page, std::string source) {
    FPage = page;
    FSource = std::move(source);
}

IPtr<IOTAProject> THostProjectGroup::GetProject(int index) {
    if (index < 0 || index >= GetProjectCount()) {
        return {};
    }
    return FProjects[static_cast<std::size_t>(index)];
}

// The group takes slot 0 and the projects follow: with two projects made, GetModuleCount is 3 and
// GetModule(2) is the second project.
TModules::TModules(IdeVersion version, TMainWindow& window)
    : FVersion(version),
      FWindow(window),
      FGroup(new THostProjectGroup(version, GroupFileName(version))) {
    FModules.emplace_back(FGroup.get());
}

IPtr<IOTAModule> TModules::CreateModule(IOTACreator* creator) {
    // Held while the creator's answers are asked for, whatever the caller does.
    const IPtr<IOTACreator> held(creator);
    const std::string creatorType = creator->GetCreatorType();
    const IPtr<IOTAProjectCreator> projectCreator = Supports<IOTAProjectCreator>(creator, FVersion);
    if (!projectCreator || !IsProjectType(creatorType)) {
        throw Exception(SysUtils::Format("The host creates projects only, not a \"%s\" module.",
                                         creatorType.c_str()));
    }
    const IPtr<IOTAModule> owner = creator->GetOwner();
    const bool unnamed = creator->GetUnnamed();
    const bool showSource = projectCreator->GetShowSource();
    // A name no project of this run has had.
    const std::string projectName = "Project" + std::to_string(FProjectsCreated + 1);
    std::string source;
    if (const IPtr<IOTAFile> file = projectCreator->NewProjectSource(projectName)) {
        source = file->GetSource();
    }

    // During the calls below the project has no page yet: it names itself "Project1.dpr", say, and
    // its Source stays empty until SetPage.
    const IPtr<THostProject> project(new THostProject(FVersion, projectName + ".dpr"));
    projectCreator->NewProjectResource(project.get());
    // A Delphi 2007 creator may offer the project's default module only
    // through the newer interface.
    if (const auto creator80 = Supports<IOTAProjectCreator80>(creator, FVersion)) {
        creator80->NewDefaultProjectModule(project.get());
    } else if (const auto creator50 = Supports<IOTAProjectCreator50>(creator, FVersion)) {
        creator50->NewDefaultProjectModule(project.get());
    } else {
        projectCreator->NewDefaultModule();
    }

    const IPtr<IOTAProjectGroup> group = Supports<IOTAProjectGroup>(owner.get(), FVersion);
    // A project joins the group only when the creator's owner is this host's own group; with
    // another owner or none it still becomes an open module.
    if (group && group.get() == static_cast<IOTAProjectGroup*>(FGroup.get())) {
        FGroup->Add(project.get());
    }
    auto* page = new TEditorPage(projectName + ".dpr", source, unnamed);
    FWindow.OpenPage(page, showSource);
    project->SetPage(page, source);
    FModules.emplace_back(project.get());
    FLastCreated = project;
    // Counted last, so a creator that raises leaves its number free: after a failed "Project1" the
    // next attempt is "Project1" again.
    ++FProjectsCreated;
    return IPtr<IOTAModule>(project.get());
}

IPtr<IOTAModule> TModules::GetModule(int index) const {
    if (index < 0 || index >= GetModuleCount()) {
        return {};
    }
    return FModules[static_cast<std::size_t>(index)];
}
