#include "host/Keymap.h"

#include "host/HostObject.h"
#include "platform/vcl/Forms.h"

#include <algorithm>

// Handed to a binding's BindKeyboard: records the keys it binds.
class TKeyBindingServices : public THostObject<IOTAKeyBindingServices> {
public:
    TKeyBindingServices(IdeVersion version, TKeymap& keymap, int bindingIndex)
        : THostObject<IOTAKeyBindingServices>(version),
          FKeymap(keymap),
          FBindingIndex(bindingIndex) {}

    bool AddKeyBinding(const TShortCut* keys, int keyCount, const TKeyBindingProc& keyProc,
                       void* context, int flags, const std::string&, const std::string&) override {
        if (keyCount <= 0 || !keyProc) {
            return false;
        }
        FKeymap.FKeys.push_back({FBindingIndex, std::vector<TShortCut>(keys, keys + keyCount),
                                 keyProc, context, flags});
        return true;
    }

private:
    TKeymap& FKeymap;
    int FBindingIndex;
};

namespace {

// Handed to a key procedure: gives back the context the key was bound with.
class TKeyContext : public THostObject<IOTAKeyContext> {
public:
    TKeyContext(IdeVersion version, void* context)
        : THostObject<IOTAKeyContext>(version), FContext(context) {}
    void* GetContext() override { return FContext; }

private:
    void* FContext;
};

}  // namespace

TKeymap::~TKeymap() {
    while (!FBindings.empty()) {
        RemoveKeyboardBinding(FBindings.back().Index);
    }
}

int TKeymap::AddKeyboardBinding(IOTAKeyboardBinding* binding) {
    const int index = FNextIndex++;
    binding->AddRef();
    FBindings.push_back({index, binding->GetName(), binding});
    IPtr<IOTAKeyBindingServices> services(new TKeyBindingServices(FVersion, *this, index));
    binding->BindKeyboard(services.get());
    return index;
}

void TKeymap::RemoveKeyboardBinding(int bindingIndex) {
    const auto it = std::find_if(FBindings.begin(), FBindings.end(),
                                 [&](const Binding& b) { return b.Index == bindingIndex; });
    if (it == FBindings.end()) {
        return;
    }
    IOTAKeyboardBinding* object = it->Object;
    FBindings.erase(it);
    std::erase_if(FKeys, [&](const KeyEntry& entry) { return entry.BindingIndex == bindingIndex; });
    object->Release();
}

bool TKeymap::HasBinding(int bindingIndex) const {
    return std::any_of(FBindings.begin(), FBindings.end(),
                       [&](const Binding& b) { return b.Index == bindingIndex; });
}

bool TKeymap::Binds(TShortCut key) const {
    return std::any_of(FKeys.begin(), FKeys.end(), [&](const KeyEntry& entry) {
        return entry.Keys.size() == 1 && entry.Keys.front() == key;
    });
}

bool TKeymap::Dispatch(TShortCut key) {
    // Every key typed passes here: copy only the entries bound to it, since a
    // procedure may change the keymap while they run.
    std::vector<KeyEntry> candidates;
    for (const KeyEntry& entry : FKeys) {
        if (entry.Keys.size() == 1 && entry.Keys.front() == key) {
            candidates.push_back(entry);
        }
    }
    for (const KeyEntry& entry : candidates) {
        if (!HasBinding(entry.BindingIndex)) {
            continue;
        }
        IPtr<IOTAKeyContext> context(new TKeyContext(FVersion, entry.Context));
        TKeyBindingResult result = krUnhandled;
        // An expert's error must not leave the window's event filter: it goes
        // to the error display, as a menu handler's does, and the key is taken.
        try {
            entry.KeyProc(context.get(), key, result);
        } catch (...) {
            Application->HandleException();
            return true;
        }
        if (result == krHandled) {
            return true;
        }
    }
    return false;
}
