/*
 * Checks how a started host creates modules for a wizard's creator and lists them afterwards. Each
 * test reaches the module services through the host's own interface, hands in a creator that can
 * log its calls, and compares what a wizard sees through the interfaces with what a person sees on
 * the editor tabs. The suite runs for each IDE version, and each test has a new host, so project
 * names begin again at Project1.
 */
#include "host/HostModules.h"

#include "host/EditorPage.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/AnsiQString.h"
#include "tests/host/HostFixture.h"

#include <QTabWidget>

namespace {

using TestWizard::TCallLog;
using TestWizard::TCreator;

class HostModulesTest : public HostFixture {
protected:
    // The version goes into the query because the same interface has a different identifier in
    // each IDE version.
    IPtr<IOTAModuleServices> ModuleServices() {
        return Supports<IOTAModuleServices>(Services().AsInterface(), Version());
    }
    // Creates a project as a wizard does, the creator's only reference handed over.
    IPtr<IOTAModule> Create(TCallLog* log, IPtr<IOTAModule> owner = {},
                            std::string creatorType = sApplication) {
        return ModuleServices()->CreateModule(
            new TCreator(Version(), log, std::move(owner), std::move(creatorType)));
    }
    QStringList TabNames() {
        QStringList names;
        for (int index = 0; index < Host.Window().EditorTabs()->count(); ++index) {
            names << Host.Window().EditorTabs()->tabText(index);
        }
        return names;
    }
    // The cast is unchecked, so call this only while an editor page is the tab in front, as it is
    // just after a project is created.
    TEditorPage* CurrentPage() {
        return static_cast<TEditorPage*>(Host.Window().EditorTabs()->currentWidget());
    }
};

TEST_P(HostModulesTest, DrivesTheCreatorInTheIdesOrder) {
    TCallLog log;
    ASSERT_TRUE(Create(&log));
    // The log is compared whole, so an extra, missing or reordered call fails. The source is asked
    // for by the bare name, the resource and the default module by the file name with its .dpr.
    EXPECT_EQ(log,
              (TCallLog{"GetCreatorType", "GetOwner", "GetUnnamed", "GetShowSource",
                        "NewProjectSource Project1", "GetSource", "NewProjectResource Project1.dpr",
                        "NewDefaultProjectModule Project1.dpr"}));
}

TEST_P(HostModulesTest, EachProjectGetsANewNameAndItsOwnUnsavedTab) {
    const QStringList before = TabNames();
    const IPtr<IOTAModule> first = Create(nullptr);
    const IPtr<IOTAModule> second = Create(nullptr);
    EXPECT_EQ(first->GetFileName(), "Project1.dpr");
    EXPECT_EQ(second->GetFileName(), "Project2.dpr");
    EXPECT_EQ(TabNames(), before + QStringList({"Project1.dpr", "Project2.dpr"}));
    TEditorPage* page = CurrentPage();
    EXPECT_EQ(page->Caption(), QStringLiteral("Project2.dpr"));
    EXPECT_TRUE(page->Unnamed());
    EXPECT_FALSE(page->Saved());
    // The editor's text has plain line feeds, while Bytes and Source keep the creator's CR LF
    // pairs.
    EXPECT_EQ(page->toPlainText(),
              FromAnsi(TestWizard::SourceFor("Project2")).replace("\r\n", "\n"));
    EXPECT_EQ(page->Bytes(), TestWizard::SourceFor("Project2"));
    EXPECT_EQ(Host.Modules().LastCreated()->Source(), TestWizard::SourceFor("Project2"));
}

TEST_P(HostModulesTest, ListsTheProjectGroupAndTheProjects) {
    const IPtr<IOTAModuleServices> services = ModuleServices();
    // The project group is there from the start at index 0, so the first project gets index 1.
    ASSERT_EQ(services->GetModuleCount(), 1);
    const IPtr<IOTAProjectGroup> group =
        Supports<IOTAProjectGroup>(services->GetModule(0).get(), Version());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetFileName(),
              Version() == IdeVersion::D7 ? "ProjectGroup1.bpg" : "ProjectGroup1.groupproj");

    Create(nullptr);
    Create(nullptr, services->GetModule(0));
    ASSERT_EQ(services->GetModuleCount(), 3);
    EXPECT_EQ(services->GetModule(1)->GetFileName(), "Project1.dpr");
    EXPECT_TRUE(Supports<IOTAProject>(services->GetModule(2).get(), Version()));
    EXPECT_FALSE(Supports<IOTAProjectGroup>(services->GetModule(2).get(), Version()));
    // Three modules make 0 to 2 the valid indexes; one past the end and a negative one both give
    // null.
    EXPECT_FALSE(services->GetModule(3));
    EXPECT_FALSE(services->GetModule(-1));
    // Only the project that named the group as its owner joined it.
    ASSERT_EQ(group->GetProjectCount(), 1);
    EXPECT_EQ(group->GetProject(0)->GetFileName(), "Project2.dpr");
}

TEST_P(HostModulesTest, ACreatorOfNoProjectOpensNothing) {
    const QStringList before = TabNames();
    TCallLog log;
    EXPECT_THROW(Create(&log, {}, "Unit"), Exception);
    // The refusal comes right after the first question, before a name, tab or module exists that
    // would have to be undone.
    EXPECT_EQ(log, TCallLog{"GetCreatorType"});
    EXPECT_EQ(TabNames(), before);
    EXPECT_EQ(ModuleServices()->GetModuleCount(), 1);
    EXPECT_FALSE(Host.Modules().LastCreated());
    // The name was not used.
    EXPECT_EQ(Create(nullptr)->GetFileName(), "Project1.dpr");
}

TEST_P(HostModulesTest, AnswersOnlyItsOwnVersionsIdentifiers) {
    const IdeVersion other = Version() == IdeVersion::D7 ? IdeVersion::D2007 : IdeVersion::D7;
    void* object = nullptr;
    EXPECT_EQ(Services().QueryInterface(IOTAModuleServices::IID.For(other), &object),
              E_NOINTERFACE);
    EXPECT_EQ(ModuleServices()->GetModule(0)->QueryInterface(IOTAModule::IID.For(other), &object),
              E_NOINTERFACE);
}

LS_FOR_BOTH_IDES(HostModulesTest);

}  // namespace
