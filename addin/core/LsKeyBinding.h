#pragma once
// The keyboard binding that makes tool hotkeys work anywhere in the IDE: the
// host asks it to bind its keys, and its key procedure starts the tool.

#include "addin/ide/BuildProfile.h"
#include "platform/ota/ToolsAPI.h"

class TLsShortCutList;

class TLsKeyBinding : public TNotifierObject<BuildProfile::kIdeVersion, IOTAKeyboardBinding> {
public:
    // The list is read, not owned; it outlives every binding it registers.
    explicit TLsKeyBinding(TLsShortCutList* shortCutList) : FShortCutList(shortCutList) {}

    TBindingType GetBindingType() override { return btPartial; }
    std::string GetDisplayName() override;
    std::string GetName() override;
    void BindKeyboard(IOTAKeyBindingServices* bindingServices) override;

    void ExecuteShortCut(IOTAKeyContext* context, TShortCut keyCode,
                         TKeyBindingResult& bindingResult);

private:
    TLsShortCutList* FShortCutList;
};
