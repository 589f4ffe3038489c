#pragma once
// An expert's binding of one key, as a tool's hotkey is bound: it counts
// the presses it gets and takes them.

#include "platform/ota/ToolsAPI.h"

#include <string>

class CountingKeyBinding : public TNotifierObject<IdeVersion::D2007, IOTAKeyboardBinding> {
public:
    CountingKeyBinding(TShortCut key, int& presses) : FKey(key), FPresses(presses) {}

    TBindingType GetBindingType() override { return btPartial; }
    std::string GetDisplayName() override { return "Counted key"; }
    std::string GetName() override { return "Test.CountedKey"; }
    void BindKeyboard(IOTAKeyBindingServices* services) override {
        services->AddKeyBinding(
            &FKey, 1,
            [this](IOTAKeyContext*, TShortCut, TKeyBindingResult& result) {
                ++FPresses;
                result = krHandled;
            },
            nullptr, 0, "", "");
    }

private:
    TShortCut FKey;
    int& FPresses;
};
