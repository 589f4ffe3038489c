#include "addin/core/LsShortCutList.h"

#include "addin/core/LsKeyBinding.h"
#include "addin/ide/IdeServices.h"
#include "platform/vcl/Forms.h"

#include <algorithm>

// The host may refuse the removal; that must not end the unload.
TLsShortCutList::~TLsShortCutList() {
    GuardedCall([this] { Clear(); });
}

TLsShortCut* TLsShortCutList::Add(std::unique_ptr<TLsShortCut> item) {
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

TLsShortCut* TLsShortCutList::Find(TShortCut key) const {
    const auto it = std::find_if(FItems.begin(), FItems.end(),
                                 [key](const auto& entry) { return entry->FShortCut == key; });
    return it == FItems.end() ? nullptr : it->get();
}

void TLsShortCutList::RegisterBinding() {
    if (FBindingIndex != -1) {
        return;
    }
    // The host holds the binding by reference count from here on.
    auto* binding = new TLsKeyBinding(this);
    IPtr<IOTAKeyboardBinding> keepAlive(binding);
    FBindingIndex = IdeServices::Get<IOTAKeyboardServices>()->AddKeyboardBinding(binding);
}

void TLsShortCutList::UnregisterBinding() {
    if (FBindingIndex == -1) {
        return;
    }
    // A host that has already shut down dropped its bindings with its keymap;
    // so it is when the library outlives it.
    if (BorlandIDEServices != nullptr) {
        IdeServices::Get<IOTAKeyboardServices>()->RemoveKeyboardBinding(FBindingIndex);
    }
    FBindingIndex = -1;
}

void TLsShortCutList::Clear() {
    while (!FItems.empty()) {
        FItems.pop_back();
    }
    UnregisterBinding();
}
