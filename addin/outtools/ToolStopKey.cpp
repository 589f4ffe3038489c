/*
 * Binds the stop keys in the host through a partial keyboard binding that carries the caller's
 * function. Registering hands the binding to the keyboard services and returns the host's index,
 * the only thing the caller must keep to remove it.
 */
#include "addin/outtools/ToolStopKey.h"

#include "addin/ide/IdeServices.h"
#include "platform/vcl/Forms.h"

namespace {

class TStopKeyBinding final
    : public TNotifierObject<BuildProfile::kIdeVersion, IOTAKeyboardBinding> {
public:
    explicit TStopKeyBinding(std::function<void()> stop) : FStop(std::move(stop)) {}

    TBindingType GetBindingType() override { return btPartial; }
    std::string GetDisplayName() override { return "LsToolMenus's Tool Stop"; }
    std::string GetName() override { return "LsToolMenus.ToolStop"; }

    void BindKeyboard(IOTAKeyBindingServices* services) override {
        const TKeyBindingProc proc = [this](IOTAKeyContext*, TShortCut, TKeyBindingResult& result) {
            // The host calls in here: an error stays on this side.
            GuardedCall(FStop);
            result = krHandled;
        };
        // Two bindings of one key each, not one sequence of two keys, so either key stops the
        // tools by itself.
        for (const TShortCut key : {ToolStopKey::kCtrlBreak, ToolStopKey::kCtrlPause}) {
            services->AddKeyBinding(&key, 1, proc, nullptr, kfImplicitShift | kfImplicitModifier,
                                    "", "");
        }
    }

private:
    std::function<void()> FStop;
};

}  // namespace

namespace ToolStopKey {

int Register(std::function<void()> stop) {
    const IPtr<IOTAKeyboardServices> keyboard = IdeServices::Find<IOTAKeyboardServices>();
    if (!keyboard) {
        return -1;
    }
    auto* binding = new TStopKeyBinding(std::move(stop));
    // Our own reference for the length of the call, so the counted binding cannot be freed if the
    // host takes and drops one midway.
    const IPtr<IOTAKeyboardBinding> keepAlive(binding);
    return keyboard->AddKeyboardBinding(binding);
}

void Remove(int bindingIndex) {
    // Accepts the -1 of a failed registration, so callers need not check.
    if (bindingIndex < 0) {
        return;
    }
    if (const IPtr<IOTAKeyboardServices> keyboard = IdeServices::Find<IOTAKeyboardServices>()) {
        keyboard->RemoveKeyboardBinding(bindingIndex);
    }
}

}  // namespace ToolStopKey
