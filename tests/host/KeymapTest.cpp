/*
 * Checks how the keymap takes in key bindings, passes key presses to them and lets them go. A test
 * binding registers its keys through the services it is given, and its procedure records each
 * press before it answers or raises. Dispatch offers a key to the bindings in turn until one takes
 * it, and its result tells whether any did. The index that AddKeyboardBinding returns is the
 * handle for removing a binding later.
 */
#include "host/Keymap.h"

#include "platform/rtl/SysUtils.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What a binding's procedure was given on one call.
struct Press {
    void* Context;
    TShortCut Key;
};

// Binds the given keys, each with its own context; answers `answer`, or
// raises `error` when there is one.
class TestBinding : public TNotifierObject<IdeVersion::D2007, IOTAKeyboardBinding> {
public:
    TestBinding(std::vector<TShortCut> keys, TKeyBindingResult answer, std::vector<Press>& presses,
                bool& freed, const char* error = nullptr)
        : FKeys(std::move(keys)),
          FAnswer(answer),
          FPresses(presses),
          FFreed(freed),
          FError(error) {}
    ~TestBinding() override { FFreed = true; }

    TBindingType GetBindingType() override { return btPartial; }
    std::string GetDisplayName() override { return "Test"; }
    std::string GetName() override { return "Test.Binding"; }
    void BindKeyboard(IOTAKeyBindingServices* services) override {
        for (TShortCut& key : FKeys) {
            // The address of the key's own element serves as its context: it differs for each key
            // and stays the same, because FKeys does not change after construction.
            services->AddKeyBinding(
                &key, 1,
                [this](IOTAKeyContext* context, TShortCut code, TKeyBindingResult& result) {
                    // Recorded before the raise, so a press whose procedure fails still counts.
                    FPresses.push_back({context->GetContext(), code});
                    if (FError) {
                        throw Exception(FError);
                    }
                    result = FAnswer;
                },
                &key, 7, "", "");
        }
    }

private:
    std::vector<TShortCut> FKeys;
    TKeyBindingResult FAnswer;
    std::vector<Press>& FPresses;
    bool& FFreed;
    const char* FError;
};

constexpr TShortCut kCtrlT = scCtrl | 'T';
constexpr TShortCut kF5 = 0x74;

TEST(KeymapTest, BoundKeysReachTheirProcedureWithTheirContext) {
    TKeymap keymap(IdeVersion::D2007);
    std::vector<Press> presses;
    bool freed = false;
    const int index =
        keymap.AddKeyboardBinding(new TestBinding({kCtrlT, kF5}, krHandled, presses, freed));
    ASSERT_EQ(keymap.Keys().size(), 2u);

    EXPECT_TRUE(keymap.Dispatch(kF5));
    // The modifier is part of the shortcut, so F5 with Shift is a different key that nobody bound.
    EXPECT_FALSE(keymap.Dispatch(scShift | kF5));
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].Key, kF5);
    // Keys are listed in the order they were bound: Ctrl+T is 0 and F5 is 1.
    EXPECT_EQ(presses[0].Context, keymap.Keys()[1].Context);

    keymap.RemoveKeyboardBinding(index);
    EXPECT_TRUE(freed);
    EXPECT_TRUE(keymap.Keys().empty());
    EXPECT_FALSE(keymap.Dispatch(kF5));
}

TEST(KeymapTest, AnUnhandledKeyGoesOnToTheNextBinding) {
    TKeymap keymap(IdeVersion::D7);
    std::vector<Press> first;
    std::vector<Press> second;
    bool freed[2] = {false, false};
    keymap.AddKeyboardBinding(new TestBinding({kCtrlT}, krUnhandled, first, freed[0]));
    keymap.AddKeyboardBinding(new TestBinding({kCtrlT}, krHandled, second, freed[1]));
    EXPECT_TRUE(keymap.Dispatch(kCtrlT));
    // Both counts are 1 because krUnhandled from the first binding lets the key travel on to the
    // second.
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.size(), 1u);
}

// An expert's binding that raises must not end the host: the error shows as
// a menu handler's does, and the key counts as taken.
TEST(KeymapTest, AProcedureThatRaisesGoesToTheErrorDisplayAndTakesTheKey) {
    MessageBoxRecorder recorder;
    TKeymap keymap(IdeVersion::D2007);
    std::vector<Press> raising;
    std::vector<Press> next;
    bool freed[2] = {false, false};
    keymap.AddKeyboardBinding(
        new TestBinding({kCtrlT}, krHandled, raising, freed[0], "binding failed"));
    keymap.AddKeyboardBinding(new TestBinding({kCtrlT}, krHandled, next, freed[1]));

    EXPECT_TRUE(keymap.Dispatch(kCtrlT));
    // The second press shows that a binding stays in place after it has raised; the later binding
    // for the same key gets neither press.
    EXPECT_TRUE(keymap.Dispatch(kCtrlT));
    EXPECT_EQ(raising.size(), 2u);
    EXPECT_TRUE(next.empty());
    EXPECT_EQ(recorder.Errors, (std::vector<std::string>{"binding failed", "binding failed"}));
}

TEST(KeymapTest, IndexesStayValidAndUnknownOnesAreIgnored) {
    TKeymap keymap(IdeVersion::D2007);
    std::vector<Press> presses;
    bool freed[2] = {false, false};
    const int a =
        keymap.AddKeyboardBinding(new TestBinding({kCtrlT}, krHandled, presses, freed[0]));
    const int b = keymap.AddKeyboardBinding(new TestBinding({kF5}, krHandled, presses, freed[1]));
    EXPECT_NE(a, b);
    keymap.RemoveKeyboardBinding(a);
    // Removing the same index twice must not touch the other binding. If indexes moved down after
    // a removal, this call would hit b.
    keymap.RemoveKeyboardBinding(a);
    keymap.RemoveKeyboardBinding(12345);
    EXPECT_TRUE(freed[0]);
    EXPECT_FALSE(freed[1]);
    EXPECT_TRUE(keymap.Dispatch(kF5));
}

TEST(KeymapTest, TheKeymapReleasesItsBindingsWhenItGoes) {
    std::vector<Press> presses;
    bool freed = false;
    {
        // The inner scope destroys the keymap with the binding still registered, so its release
        // comes from the keymap's own end and not from a removal.
        TKeymap keymap(IdeVersion::D2007);
        keymap.AddKeyboardBinding(new TestBinding({kCtrlT}, krHandled, presses, freed));
    }
    EXPECT_TRUE(freed);
}

}  // namespace
