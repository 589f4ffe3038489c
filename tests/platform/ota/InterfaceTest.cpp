/*
 * Checks the object model behind the IDE interfaces: GUID texts, the identifiers an interface has
 * in each IDE version, queries and reference counts. The small classes here implement real
 * interfaces with empty answers, since only their identity and lifetime matter. The version is
 * fixed by a template argument for Binding and Creator and given at construction for KeyContext.
 * Supports and QueryInterface then have to answer according to that version, and IPtr holds the
 * references.
 */
#include "platform/ota/Modules.h"
#include "platform/ota/Repository.h"
#include "platform/ota/ToolsAPI.h"

#include <gtest/gtest.h>

namespace {

TEST(GuidTest, ParsesTheRegistryTextForm) {
    // Being constexpr, a text that Parse refuses would stop the build here. The lower-case "a8c7"
    // shows that either case is read, while GuidToString writes capitals.
    constexpr GUID guid = GUID::Parse("{C17B3DF1-DFE5-11D2-a8c7-00C04FA32F53}");
    static_assert(guid.D1 == 0xC17B3DF1 && guid.D2 == 0xDFE5 && guid.D3 == 0x11D2);
    EXPECT_EQ(guid.D4[0], 0xA8);
    // D4 holds the last two groups byte by byte, A8 C7 00 C0 4F A3 2F 53, so index 7 is the final
    // 53.
    EXPECT_EQ(guid.D4[7], 0x53);
    EXPECT_EQ(GuidToString(guid), "{C17B3DF1-DFE5-11D2-A8C7-00C04FA32F53}");
}

// In turn: nothing at all, no braces, one digit short, a "G" among the hex digits, and "+" where
// the first hyphen belongs.
TEST(GuidTest, RefusesMalformedTexts) {
    for (const char* text :
         {"", "C17B3DF1-DFE5-11D2-A8C7-00C04FA32F53", "{C17B3DF1-DFE5-11D2-A8C7-00C04FA32F5}",
          "{C17B3DF1-DFE5-11D2-A8C7-00C04FA32F5G}", "{C17B3DF1+DFE5-11D2-A8C7-00C04FA32F53}"}) {
        EXPECT_THROW(GUID::Parse(text), std::invalid_argument) << text;
    }
}

// A binding implemented for one IDE version, freed by its last reference.
class Binding : public TNotifierObject<IdeVersion::D7, IOTAKeyboardBinding> {
public:
    // Keeps a reference to the test's flag, so the flag must be declared before the pointers that
    // own the object and outlive them.
    explicit Binding(bool& freed) : FFreed(freed) {}
    ~Binding() override { FFreed = true; }
    TBindingType GetBindingType() override { return btPartial; }
    std::string GetDisplayName() override { return {}; }
    std::string GetName() override { return {}; }
    void BindKeyboard(IOTAKeyBindingServices*) override {}

private:
    bool& FFreed;
};

TEST(InterfaceTest, AnswersItsInterfacesAndTheirAncestorsOnly) {
    bool freed = false;
    IPtr<IOTAKeyboardBinding> binding(new Binding(freed));
    EXPECT_TRUE(Supports<IOTAKeyboardBinding>(binding.get(), IdeVersion::D7));
    EXPECT_TRUE(Supports<IOTANotifier>(binding.get(), IdeVersion::D7));
    EXPECT_TRUE(Supports<IInterface>(binding.get(), IdeVersion::D7));
    EXPECT_FALSE(Supports<IOTAWizard>(binding.get(), IdeVersion::D7));
    // Starts as a non-null value, so that the check below proves the failed query cleared it.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(binding->QueryInterface(IOTAWizard::IID.D7, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
}

// A host object: its version is given when it is made.
class KeyContext : public TInterfacedFor<TGivenVersion, IOTAKeyContext> {
public:
    KeyContext() : TInterfacedFor(IdeVersion::D2007) {}
    void* GetContext() override { return nullptr; }
};

TEST(InterfaceTest, AQueryWithoutAPlaceForTheAnswerIsRefused) {
    bool freed = false;
    IPtr<IInterface> addinObject((new Binding(freed))->AsInterface());
    IPtr<IInterface> hostObject((new KeyContext)->AsInterface());
    // The add-in object and the host object get their version in different ways, so each is asked
    // for an identifier it does implement. Only the null destination can then be the reason for
    // the refusal.
    for (const auto& [object, iid] : {std::pair{addinObject.get(), IOTAKeyboardBinding::IID.D7},
                                      std::pair{hostObject.get(), IOTAKeyContext::IID.D2007}}) {
        // Expects the error instead of a write through the null pointer.
        EXPECT_EQ(object->QueryInterface(iid, nullptr), E_POINTER);
        // No reference was handed out: the one held is the last.
        EXPECT_EQ(object->AddRef(), 2);
        // Takes back the AddRef made by the check above; otherwise the count would stay at 1 after
        // IPtr lets go and the object would never be freed.
        object->Release();
    }
}

TEST(InterfaceTest, IdentifiersDifferBetweenVersionsWhereTheyChanged) {
    // INTAServices has another identifier in each version, IOTAKeyboardServices the same in both.
    // The static_asserts settle this at compile time, and For picks the identifier by a version
    // known only at run time.
    static_assert(INTAServices::IID.D7 != INTAServices::IID.D2007);
    static_assert(IOTAKeyboardServices::IID.D7 == IOTAKeyboardServices::IID.D2007);
    EXPECT_EQ(GuidToString(INTAServices::IID.For(IdeVersion::D2007)),
              "{26B056B7-FB49-41BC-A8C2-151DE1EBF465}");
}

// A creator built for either version from the same class.
template <IdeVersion Version>
class Creator : public TInterfaced<Version, IOTAProjectCreator80> {
public:
    // These answers only make the class concrete; the tests query the object and do not run a
    // creation through it.
    std::string GetCreatorType() override { return sApplication; }
    bool GetExisting() override { return false; }
    std::string GetFileSystem() override { return {}; }
    IPtr<IOTAModule> GetOwner() override { return {}; }
    bool GetUnnamed() override { return true; }
    std::string GetFileName() override { return {}; }
    std::string GetOptionFileName() override { return {}; }
    bool GetShowSource() override { return true; }
    void NewDefaultModule() override {}
    IPtr<IOTAFile> NewOptionSource(const std::string&) override { return {}; }
    void NewProjectResource(IOTAProject*) override {}
    IPtr<IOTAFile> NewProjectSource(const std::string&) override { return {}; }
    void NewDefaultProjectModule(IOTAProject*) override {}
    std::string GetProjectPersonality() override { return sDelphiPersonality; }
};

TEST(InterfaceTest, AnInterfaceNewIn2007IsNotAnsweredAsDelphi7) {
    IPtr<IInterface> d7((new Creator<IdeVersion::D7>)->AsInterface());
    IPtr<IInterface> d2007((new Creator<IdeVersion::D2007>)->AsInterface());
    EXPECT_FALSE(Supports<IOTAProjectCreator80>(d7.get(), IdeVersion::D7));
    // The same class template answers here and not above, so it is the version argument alone that
    // decides.
    EXPECT_TRUE(Supports<IOTAProjectCreator80>(d2007.get(), IdeVersion::D2007));
    // The object answers the interfaces it extends in both versions.
    EXPECT_TRUE(Supports<IOTAProjectCreator50>(d7.get(), IdeVersion::D7));
    // IOTACreator is reached through the chain of ancestors, not named by the class.
    EXPECT_TRUE(Supports<IOTACreator>(d7.get(), IdeVersion::D7));
    // Not even its identifier asked directly: Delphi 7 has no such interface.
    void* object = nullptr;
    // The right identifier for Delphi 2007 is put to the Delphi 7 object, so refusing takes more
    // than lacking an identifier for its own version.
    EXPECT_EQ(d7->QueryInterface(IOTAProjectCreator80::IID.D2007, &object), E_NOINTERFACE);
    // In tells at compile time whether an interface exists in a version at all.
    static_assert(!IOTARepositoryWizard80::IID.In(IdeVersion::D7) &&
                  !IOTAGalleryCategoryManager::IID.In(IdeVersion::D7) &&
                  IOTARepositoryWizard60::IID.In(IdeVersion::D7));
}

TEST(InterfaceTest, TheLastReferenceFreesTheObject) {
    bool freed = false;
    {
        IPtr<IOTAKeyboardBinding> first(new Binding(freed));
        // The query hands out a second reference to the same object, through another of its
        // interfaces.
        IPtr<IOTANotifier> second = Supports<IOTANotifier>(first.get(), IdeVersion::D7);
        // Drops the first reference. The object has to live on through the second, which ends with
        // the block.
        first = IPtr<IOTAKeyboardBinding>();
        EXPECT_FALSE(freed);
    }
    EXPECT_TRUE(freed);
}

}  // namespace
