#pragma once
// The host's keymap: keyboard bindings registered by experts, and the keys
// they bound. A key press is offered to the bound procedures in the order
// the bindings were registered; the first that handles it consumes it.

#include "platform/ota/ToolsAPI.h"

#include <string>
#include <vector>

class TKeymap {
public:
    explicit TKeymap(IdeVersion version) : FVersion(version) {}
    ~TKeymap();
    TKeymap(const TKeymap&) = delete;
    TKeymap& operator=(const TKeymap&) = delete;

    // Keeps a reference to the binding and lets it bind its keys.
    int AddKeyboardBinding(IOTAKeyboardBinding* binding);
    // Drops the binding's keys and its reference; an unknown index is ignored.
    void RemoveKeyboardBinding(int bindingIndex);

    // True when a registered binding has bound the key.
    bool Binds(TShortCut key) const;
    // True when a procedure handled the key. A procedure that raises has
    // taken it; the error goes to the application's error display.
    bool Dispatch(TShortCut key);

    struct KeyEntry {
        int BindingIndex;
        std::vector<TShortCut> Keys;
        TKeyBindingProc KeyProc;
        void* Context;
        int Flags;
    };
    struct Binding {
        int Index;
        std::string Name;
        IOTAKeyboardBinding* Object;  // one reference held
    };

    const std::vector<Binding>& Bindings() const { return FBindings; }
    const std::vector<KeyEntry>& Keys() const { return FKeys; }

private:
    friend class TKeyBindingServices;

    bool HasBinding(int bindingIndex) const;

    IdeVersion FVersion;
    int FNextIndex = 0;
    std::vector<Binding> FBindings;
    std::vector<KeyEntry> FKeys;
};
