// The project wizard, its creator and its source file as the IDE drives
// them, against module services of the test's own. The wizard dialog is
// answered through the modal hook with clicks; message boxes are recorded.

#include "addin/ide/BuildProfile.h"
#include "addin/wizard/FormWizard.h"
#include "addin/wizard/RadioGroup.h"
#include "addin/wizard/SdkSource.h"
#include "addin/wizard/SdkWizard.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/ShellIcons.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr IdeVersion kVersion = BuildProfile::kIdeVersion;
// Expectations that differ between the two builds are written in terms of this flag, so the same
// tests serve both.
constexpr bool kD2007 = kVersion == IdeVersion::D2007;

// A module that is not a project group; the search for an owner has to pass over it.
class TModule : public TInterfaced<kVersion, IOTAModule> {
public:
    std::string GetFileName() override { return "Module.pas"; }
};

// Its name is settable, so a test can tell which of several groups was chosen as owner.
class TProjectGroup : public TInterfaced<kVersion, IOTAProjectGroup> {
public:
    explicit TProjectGroup(std::string name) : FName(std::move(name)) {}
    std::string GetFileName() override { return FName; }
    int GetProjectCount() override { return 0; }
    IPtr<IOTAProject> GetProject(int) override { return {}; }

private:
    std::string FName;
};

// Stands for the category the IDE would find. TModuleServices returns it only after a test has put
// it into Category.
class TCategory : public TInterfaced<kVersion, IOTAGalleryCategory> {
public:
    std::string GetDisplayName() override { return "New"; }
    std::string GetIDString() override { return "Borland.Delphi.New"; }
};

// What the IDE learnt from a creator while it created a project.
struct TCreated {
    std::string CreatorType;
    std::string Owner;  // the owner's file name; empty for none
    bool Unnamed;
    bool ShowSource;
    std::string Source;
};

// Module services that drive a creator the way the IDE does, or refuse.
class TModuleServices
    : public TInterfaced<kVersion, IOTAModuleServices, IOTAGalleryCategoryManager> {
public:
    // Asks the creator for its owner and source and records the answers. The project is always
    // called "Project1" here, so expected sources use that name even after several runs.
    IPtr<IOTAModule> CreateModule(IOTACreator* creator) override {
        // Thrown before the creator is asked anything, so a refused creation leaves no entry in
        // Created.
        if (Refuse) {
            throw Exception("CreateModule refused");
        }
        const IPtr<IOTAProjectCreator> project = Supports<IOTAProjectCreator>(creator, kVersion);
        const IPtr<IOTAModule> owner = project->GetOwner();
        const IPtr<IOTAFile> file = project->NewProjectSource("Project1");
        // The values follow the order of TCreated's fields. A missing owner is recorded as an
        // empty name.
        Created.push_back({project->GetCreatorType(), owner ? owner->GetFileName() : "",
                           project->GetUnnamed(), project->GetShowSource(), file->GetSource()});
        // The new module is not added to Modules, so creating projects doesn't change what the
        // search for an owner sees.
        return IPtr<IOTAModule>(new TModule);
    }
    int GetModuleCount() override { return static_cast<int>(Modules.size()); }
    IPtr<IOTAModule> GetModule(int index) override { return Modules.at(index); }
    bool SaveAll() override { return true; }
    IPtr<IOTAGalleryCategory> FindCategory(const std::string& idString) override {
        // Recorded even when no category is set and the answer is null, so tests can count the
        // lookups.
        Categories.push_back(idString);
        return Category;
    }

    bool Refuse = false;
    std::vector<TCreated> Created;
    std::vector<IPtr<IOTAModule>> Modules;
    std::vector<std::string> Categories;
    IPtr<IOTAGalleryCategory> Category;
};

void Click(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton);
}

class SdkWizardTest : public testing::Test {
protected:
    SdkWizardTest() {
        // The add-in reaches its module services through this global, so it must be set before a
        // test calls the wizard. Services, a member, already exists when the constructor's body
        // runs.
        BorlandIDEServices = Services.get()->AsInterface();
        Forms::SetShowModalHook([this](QDialog& dialog) {
            // The dialog must be a TFrmWizard; the cast to a reference throws for any other.
            auto& form = dynamic_cast<TFrmWizard&>(dialog);
            form.show();
            QApplication::setActiveWindow(&form);
            // Lets a test tell a dialog that was cancelled from one that never opened.
            ++Dialogs;
            Answer(form);
            return form.result();
        });
    }
    ~SdkWizardTest() override {
        // Both the hook and the global refer to this fixture, so they are cleared before its
        // members are destroyed.
        Forms::SetShowModalHook(nullptr);
        BorlandIDEServices = nullptr;
    }

    // Has to start on the first page. With the empty project chosen, one click on Button2 finishes
    // without a visit to the settings page.
    static void ChooseEmptyProject(TFrmWizard& form) {
        QRadioButton* item = form.RadioGroup1->Item(0);
        // Clicked near the left edge, over the indicator, because the middle of a wide radio
        // button may lie outside the part that reacts.
        QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(6, item->height() / 2));
        Click(form.Button2);
    }
    // The first click opens the settings page for the project type selected at the start, the
    // second accepts its fields as they are.
    static void FinishWithTheDefaults(TFrmWizard& form) {
        Click(form.Button2);
        Click(form.Button2);
    }
    static void Cancel(TFrmWizard& form) { Click(form.Button3); }

    // The wizard as the host holds it.
    IPtr<IOTAWizard> Wizard{static_cast<IOTAProjectWizard*>(new TLsWinSDKProjectWizard)};
    IPtr<TModuleServices> Services{new TModuleServices};
    // Read each time a dialog opens, so a test may assign another answer between two calls of
    // Execute.
    std::function<void(TFrmWizard&)> Answer = FinishWithTheDefaults;
    int Dialogs = 0;
    MessageBoxRecorder Recorder;
};

// Asks for an interface by its 2007 ID in either build. The question is thus the same for both,
// and only the object's own table decides the answer.
template <class I>
bool Answers(IInterface* object) {
    void* result = nullptr;
    const HRESULT answer = object->QueryInterface(I::IID.For(IdeVersion::D2007), &result);
    if (answer == S_OK) {
        // A granted QueryInterface adds a reference. Only the yes or no is wanted, so the
        // reference is given back at once.
        object->Release();
    }
    return answer == S_OK;
}

TEST_F(SdkWizardTest, WizardAnswersTheRepositoryForItsBuild) {
    const auto repository = Supports<IOTARepositoryWizard>(Wizard.get(), kVersion);
    ASSERT_TRUE(repository);
    EXPECT_EQ(Wizard->GetIDString(), "LsWin32_SDK_Project");
    EXPECT_EQ(Wizard->GetName(), "Win32 SDK工程");
    EXPECT_EQ(Wizard->GetState(), 1);
    EXPECT_EQ(repository->GetAuthor(), "青岚");
    EXPECT_EQ(repository->GetComment(), "Win32 SDK 工程模板创建");
    EXPECT_EQ(repository->GetPage(), kD2007 ? "Delphi Projects" : "New");
    const auto designer = Supports<IOTARepositoryWizard60>(Wizard.get(), kVersion);
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->GetDesigner(), "dfm");
    const auto gallery = Supports<IOTARepositoryWizard80>(Wizard.get(), kVersion);
    // The interface must be there in the 2007 build and absent in the other, so the block below
    // runs for 2007 alone.
    ASSERT_EQ(static_cast<bool>(gallery), kD2007);
    if (gallery) {
        EXPECT_EQ(gallery->GetPersonality(), "Delphi.Personality");
    }
}

TEST_F(SdkWizardTest, InterfaceTablesFollowTheBuild) {
    IInterface* wizard = Wizard.get();
    EXPECT_TRUE(Answers<IInterface>(wizard));
    EXPECT_TRUE(Answers<IOTANotifier>(wizard));
    EXPECT_TRUE(Answers<IOTAWizard>(wizard));
    EXPECT_TRUE(Answers<IOTARepositoryWizard>(wizard));
    EXPECT_TRUE(Answers<IOTAProjectWizard>(wizard));
    EXPECT_TRUE(Answers<IOTARepositoryWizard60>(wizard));
    EXPECT_EQ(Answers<IOTARepositoryWizard80>(wizard), kD2007);
    // An interface that belongs to the creator must be refused, which shows that the table doesn't
    // say yes to everything. The creator and the source file get the same check.
    EXPECT_FALSE(Answers<IOTACreator>(wizard));

    const IPtr<IOTACreator> creator(new TLsSdkPorCreator({}));
    EXPECT_TRUE(Answers<IInterface>(creator.get()));
    EXPECT_TRUE(Answers<IOTACreator>(creator.get()));
    EXPECT_TRUE(Answers<IOTAProjectCreator>(creator.get()));
    // The two builds have opposite tables here: Delphi 7 gets the creator interface 50 and not 80,
    // 2007 gets 80 and not 50.
    EXPECT_EQ(Answers<IOTAProjectCreator50>(creator.get()), !kD2007);
    EXPECT_EQ(Answers<IOTAProjectCreator80>(creator.get()), kD2007);
    EXPECT_FALSE(Answers<IOTANotifier>(creator.get()));

    const IPtr<IOTAFile> file(new TLsSdkProjectSourceFile("Project1", {}));
    EXPECT_TRUE(Answers<IOTAFile>(file.get()));
    EXPECT_FALSE(Answers<IOTACreator>(file.get()));
}

TEST_F(SdkWizardTest, CreatorDescribesANewUnnamedApplication) {
    // `true` selects the empty project; the window settings are left at zero and blank.
    const IPtr<TLsSdkPorCreator> creator(new TLsSdkPorCreator({true, {}}));
    // Asked twice, because the answers must not depend on how often the IDE calls.
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(creator->GetCreatorType(), "Application");
        EXPECT_FALSE(creator->GetExisting());
        EXPECT_EQ(creator->GetFileSystem(), "");
        EXPECT_TRUE(creator->GetUnnamed());
        EXPECT_EQ(creator->GetFileName(), "");
        EXPECT_EQ(creator->GetOptionFileName(), "");
        EXPECT_TRUE(creator->GetShowSource());
        EXPECT_FALSE(creator->NewOptionSource("Project1"));
    }
    if (kD2007) {
        EXPECT_EQ(creator->GetProjectPersonality(), "Delphi.Personality");
    }
    // The name comes from the IDE with this call. "Project7" has to show up both in the file
    // object and in the text it builds.
    const IPtr<IOTAFile> file = creator->NewProjectSource("Project7");
    ASSERT_TRUE(file);
    // The downcast relies on NewProjectSource returning a TLsSdkProjectSourceFile.
    EXPECT_EQ(static_cast<TLsSdkProjectSourceFile*>(file.get())->FProjectName, "Project7");
    EXPECT_EQ(file->GetSource(), SdkSource::EmptyProjectText("Project7"))
        << "the creator's settings go to its source file";
    EXPECT_EQ(file->GetAge(), -1.0);
    EXPECT_EQ(file->GetAge(), -1.0);
}

// The modules are searched in index order and the first project group wins: with a module, A.bpg,
// another module and B.bpg, the owner is A.bpg. Without a group the owner is null, which is a
// valid answer and no error.
TEST_F(SdkWizardTest, OwnerIsTheFirstProjectGroupOfTheModuleServices) {
    const auto module = [] { return IPtr<IOTAModule>(new TModule); };
    const auto group = [](const char* name) {
        return IPtr<IOTAModule>(static_cast<IOTAModule*>(new TProjectGroup(name)));
    };
    const struct {
        std::vector<IPtr<IOTAModule>> Modules;
        std::string Owner;
    } cases[] = {
        {{}, ""},
        {{module()}, ""},
        {{group("A.bpg")}, "A.bpg"},
        {{module(), group("A.bpg"), module(), group("B.bpg")}, "A.bpg"},
    };
    // One creator serves all the cases while the list of modules changes, so the owner has to be
    // looked up at each call and not kept.
    const IPtr<IOTACreator> creator(new TLsSdkPorCreator({}));
    for (const auto& c : cases) {
        Services->Modules = c.Modules;
        const IPtr<IOTAModule> owner = creator->GetOwner();
        EXPECT_EQ(owner ? owner->GetFileName() : "", c.Owner) << c.Modules.size();
        if (owner) {
            // The owner is returned as a plain module but must still answer as a project group.
            EXPECT_TRUE(Supports<IOTAProjectGroup>(owner.get(), kVersion));
        }
    }
    BorlandIDEServices = nullptr;
    // Missing module services are an error, unlike a missing group. The last test shows how
    // Execute reports it.
    EXPECT_THROW(SdkWizard::FindOwningProjectGroup(), Exception);
}

TEST_F(SdkWizardTest, GalleryCategoryIsWhatTheHostFindsForNewDelphiItems) {
    if (!kD2007) {
        GTEST_SKIP() << "Delphi 7 has no gallery categories";
    }
    const auto gallery = Supports<IOTARepositoryWizard80>(Wizard.get(), kVersion);
    ASSERT_TRUE(gallery);
    // No category is set yet, and a lookup that finds nothing yields null instead of an exception.
    EXPECT_FALSE(gallery->GetGalleryCategory());
    Services->Category = IPtr<IOTAGalleryCategory>(new TCategory);
    // The earlier null must not be remembered: once the host knows the category, the same wizard
    // returns that very object.
    EXPECT_EQ(gallery->GetGalleryCategory().get(), Services->Category.get());
    // Two calls, two lookups with the same ID, so the result is not cached.
    EXPECT_EQ(Services->Categories,
              (std::vector<std::string>{"Borland.Delphi.New", "Borland.Delphi.New"}));
}

TEST_F(SdkWizardTest, GlyphIsTheLibrarysSdkIconInItsRichestColours) {
    const auto repository = Supports<IOTARepositoryWizard>(Wizard.get(), kVersion);
    const HICON glyph = repository->GetGlyph();
    ASSERT_NE(glyph, nullptr);
    // Equal handles show that a second call does not load another copy.
    EXPECT_EQ(repository->GetGlyph(), glyph) << "a library's icon is shared";
    const QImage image = PixmapOf(glyph).toImage();
    EXPECT_EQ(image.size(), QSize(32, 32));
    // The title bar: a blend of blues that 16 colours do not have.
    EXPECT_EQ(image.pixelColor(1, 3), QColor(1, 86, 227));
}

// Each run creates from its own answers only: nothing of a run before,
// cancelled or finished, carries over.
TEST_F(SdkWizardTest, CancelledDialogCreatesNothingAndTheNextRunStartsAfresh) {
    // Three runs of one wizard: the empty project finished, a cancelled dialog, then the defaults.
    // Had the choice of the first run been kept, the third would create an empty project again.
    Answer = ChooseEmptyProject;
    Wizard->Execute();
    Answer = Cancel;
    Wizard->Execute();
    // Two dialogs but one project: the second dialog did open, and it was the cancel that created
    // nothing.
    EXPECT_EQ(Dialogs, 2);
    EXPECT_EQ(Services->Created.size(), 1u);
    EXPECT_TRUE(Recorder.Boxes.empty());

    Answer = FinishWithTheDefaults;
    Wizard->Execute();
    ASSERT_EQ(Services->Created.size(), 2u);
    // Title and class name are blank here because ProjectText, unlike the direct calls of
    // HelloWorldText elsewhere, is expected to fill in their defaults. `false` selects the Hello
    // World program.
    const SdkSource::TWindowSettings window{100, 100, 600, 400, "", ""};
    EXPECT_EQ(Services->Created[1].Source,
              SdkSource::ProjectText(SdkSource::LoadTemplate(), "Project1", {false, window}));
}

TEST_F(SdkWizardTest, EmptyProjectIsCreatedWithoutReadingTheSettingsPage) {
    // Goes to the settings page, empties the left position, returns with Button1 and only then
    // chooses the empty project. The unusable number must not matter, so no message box may
    // appear.
    Answer = [](TFrmWizard& form) {
        Click(form.Button2);
        QTest::mouseClick(form.EdtLeft, Qt::LeftButton);
        QTest::keyClick(form.EdtLeft, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form.EdtLeft, Qt::Key_Backspace);
        Click(form.Button1);
        ChooseEmptyProject(form);
    };
    Wizard->Execute();
    ASSERT_EQ(Services->Created.size(), 1u);
    const TCreated& created = Services->Created[0];
    EXPECT_EQ(created.CreatorType, "Application");
    // Services has no modules in this test, so no project group can be the owner.
    EXPECT_EQ(created.Owner, "");
    EXPECT_TRUE(created.Unnamed);
    EXPECT_TRUE(created.ShowSource);
    EXPECT_EQ(created.Source, SdkSource::EmptyProjectText("Project1"));
    EXPECT_TRUE(Recorder.Boxes.empty());
}

TEST_F(SdkWizardTest, HelloWorldWithTheDialogsDefaults) {
    Wizard->Execute();
    ASSERT_EQ(Services->Created.size(), 1u);
    // The values the dialog shows when nothing is edited; the source must carry them in full.
    const SdkSource::TWindowSettings window{100, 100, 600, 400, "测试窗口标题", "LsWindow"};
    EXPECT_EQ(Services->Created[0].Source,
              SdkSource::HelloWorldText(SdkSource::LoadTemplate(), "Project1", window));
    EXPECT_TRUE(Recorder.Boxes.empty());
}

TEST_F(SdkWizardTest, TheDialogsFieldsGoIntoTheSourceAsTyped) {
    Answer = [](TFrmWizard& form) {
        Click(form.Button2);
        // Edit1 holds the class name and Edit2 the title, the reverse of their order in
        // TWindowSettings below. Six different values make any mix-up of fields visible.
        const std::pair<QLineEdit*, const char*> fields[] = {
            {form.Edit1, " Cls "}, {form.Edit2, "It's"}, {form.EdtLeft, "1"},
            {form.EdtTop, "2"},    {form.EdtWidth, "3"}, {form.EdtHeight, "4"}};
        for (const auto& [edit, text] : fields) {
            // Selecting and deleting the old text before typing sends the new value through the
            // field's own key handling, as with a user, instead of setting it directly.
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, QLatin1String(text));
        }
        Click(form.Button2);
    };
    Wizard->Execute();
    ASSERT_EQ(Services->Created.size(), 1u);
    const SdkSource::TWindowSettings window{1, 2, 3, 4, "It's", " Cls "};
    EXPECT_EQ(Services->Created[0].Source,
              SdkSource::HelloWorldText(SdkSource::LoadTemplate(), "Project1", window));
    // Looked for literally as well, so the doubled quote and the kept spaces are checked apart
    // from HelloWorldText, which made the expected text.
    EXPECT_NE(Services->Created[0].Source.find("'It''s'"), std::string::npos);
    EXPECT_NE(Services->Created[0].Source.find("' Cls '"), std::string::npos);
}

// The source file keeps what it was given: the defaults for a blank title
// and class name go into every text it builds, never back into its settings.
TEST_F(SdkWizardTest, SourceIsTheSameOnEveryCallAndTheSettingsStayAsGiven) {
    // A Hello World project whose title is a space and whose class name is empty: two forms of
    // blank that both call for the default.
    const SdkSource::TProjectSettings settings{false, {7, 8, 9, 10, " ", ""}};
    const IPtr<TLsSdkProjectSourceFile> file(new TLsSdkProjectSourceFile("P", settings));
    // A second call must give the same text, so building it may not use up or alter anything in
    // the file object.
    const std::string source = file->GetSource();
    EXPECT_EQ(file->GetSource(), source);
    EXPECT_EQ(source, SdkSource::HelloWorldText(SdkSource::LoadTemplate(), "P",
                                                {7, 8, 9, 10, "测试窗口标题", "LsWindow"}));
    // A space that has stayed a space shows that the defaults were applied to a copy.
    EXPECT_EQ(file->FSettings.Window.Title, " ");
    EXPECT_EQ(file->FSettings.Window.ClassName, "");
}

TEST_F(SdkWizardTest, RefusedCreationIsOneMessageAndTheHostGoesOn) {
    Services->Refuse = true;
    // The exception from CreateModule must not leave Execute; it turns into one message box
    // without an owner window.
    Wizard->Execute();
    EXPECT_TRUE(Services->Created.empty());
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].Owner, nullptr);
    EXPECT_EQ(Recorder.Boxes[0].Text, "Win32 SDK 工程想到创建失败\r\nproject's sources.");
    EXPECT_EQ(Recorder.Boxes[0].Caption, "错误");
    EXPECT_EQ(Recorder.Boxes[0].Type, MB_OK | MB_ICONERROR);
    EXPECT_TRUE(Recorder.Errors.empty());

    Services->Refuse = false;
    // The same wizard object is run again after the failure. It must create its project normally,
    // and the count of boxes stays at one.
    Wizard->Execute();
    ASSERT_EQ(Services->Created.size(), 1u);
    const SdkSource::TWindowSettings window{100, 100, 600, 400, "测试窗口标题", "LsWindow"};
    EXPECT_EQ(Services->Created[0].Source,
              SdkSource::HelloWorldText(SdkSource::LoadTemplate(), "Project1", window));
    EXPECT_EQ(Recorder.Boxes.size(), 1u);
}

TEST_F(SdkWizardTest, HostWithoutModuleServicesIsReportedTheSameWay) {
    // Cleared after the fixture has set it. Execute must again return normally and show a single
    // error box, with the same caption as for a refused creation.
    BorlandIDEServices = nullptr;
    Wizard->Execute();
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].Caption, "错误");
}

}  // namespace
