/*
 * Registers one key binding per hotkey entry and runs the entry's handler when the host reports
 * the key. The entry itself travels through the host as the binding's context, which is how
 * ExecuteShortCut finds it again without searching the list.
 */
#include "addin/core/LsKeyBinding.h"

#include "addin/core/LsShortCutList.h"
#include "platform/vcl/Forms.h"

namespace {

constexpr const char* kDisplayName = "LsToolMenus's Buffer List";
constexpr const char* kName = "LsToolMenus.BufferList";

}  // namespace

std::string TLsKeyBinding::GetDisplayName() {
    return kDisplayName;
}

std::string TLsKeyBinding::GetName() {
    return kName;
}

void TLsKeyBinding::BindKeyboard(IOTAKeyBindingServices* bindingServices) {
    const TKeyBindingProc keyProc = [this](IOTAKeyContext* context, TShortCut keyCode,
                                           TKeyBindingResult& result) {
        ExecuteShortCut(context, keyCode, result);
    };
    for (int i = 0; i < FShortCutList->Count(); ++i) {
        TLsShortCut* entry = FShortCutList->Items(i);
        bindingServices->AddKeyBinding(&entry->FShortCut, 1, keyProc, entry,
                                       kfImplicitShift | kfImplicitModifier | kfImplicitKeypad, "",
                                       "");
    }
}

void TLsKeyBinding::ExecuteShortCut(IOTAKeyContext* context, TShortCut,
                                    TKeyBindingResult& bindingResult) {
    // The cast holds because BindKeyboard passes nothing but TLsShortCut pointers as context. The
    // entry must still be in the list when its key arrives.
    auto* entry = static_cast<TLsShortCut*>(context->GetContext());
    // The host calls in here: an error stays on this side of the library.
    GuardedCall([entry] {
        if (entry->FOnClick) {
            entry->FOnClick(entry);
        }
    });
    // Set after the guarded call, so the key counts as handled even if the handler is empty or
    // failed.
    bindingResult = krHandled;
}
