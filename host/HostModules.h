#pragma once
// The host's module services: the open modules (its project group first,
// then the projects it created, in that order) and CreateModule, which
// drives a project creator the way the IDE does and opens the project's
// source in a new editor tab.

#include "host/HostObject.h"
#include "platform/ota/Modules.h"

#include <QPointer>
#include <string>
#include <vector>

class TEditorPage;
class TMainWindow;

class THostProject : public THostObject<IOTAProject> {
public:
    THostProject(IdeVersion version, std::string fileName)
        : THostObject<IOTAProject>(version), FFileName(std::move(fileName)) {}

    // The file its tab holds, renamed by Save As.
    std::string GetFileName() override;
    // ANSI bytes: what Save As writes.
    std::string Source() const;
    void SetPage(TEditorPage* page, std::string source);

private:
    std::string FFileName;
    std::string FSource;
    QPointer<TEditorPage> FPage;
};

class THostProjectGroup : public THostObject<IOTAProjectGroup> {
public:
    THostProjectGroup(IdeVersion version, std::string fileName)
        : THostObject<IOTAProjectGroup>(version), FFileName(std::move(fileName)) {}

    std::string GetFileName() override { return FFileName; }
    int GetProjectCount() override { return static_cast<int>(FProjects.size()); }
    IPtr<IOTAProject> GetProject(int index) override;
    void Add(IOTAProject* project) { FProjects.emplace_back(project); }

private:
    std::string FFileName;
    std::vector<IPtr<IOTAProject>> FProjects;
};

class TModules {
public:
    TModules(IdeVersion version, TMainWindow& window);

    // Raises what the creator raises, and for a creator of anything but a
    // project; nothing is opened then.
    IPtr<IOTAModule> CreateModule(IOTACreator* creator);
    int GetModuleCount() const { return static_cast<int>(FModules.size()); }
    // Nil for an index out of range.
    IPtr<IOTAModule> GetModule(int index) const;

    THostProjectGroup& Group() { return *FGroup.get(); }
    // The project CreateModule made last; nil before the first.
    const IPtr<THostProject>& LastCreated() const { return FLastCreated; }

private:
    IdeVersion FVersion;
    TMainWindow& FWindow;
    IPtr<THostProjectGroup> FGroup;
    std::vector<IPtr<IOTAModule>> FModules;
    IPtr<THostProject> FLastCreated;
    int FProjectsCreated = 0;
};
