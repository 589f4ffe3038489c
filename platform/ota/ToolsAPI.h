#pragma once
// The IDE's tools interface as the add-in uses it: the services it asks of
// the host and the interfaces it implements for the host. Operations are in
// their slot order (0 to 2 are IInterface's).

#include "platform/ota/Interface.h"
#include "platform/vcl/ShortCut.h"
#include "platform/winapi/Windows.h"

#include <functional>
#include <string>

class TMainMenu;

struct INTAServices : IInterface {
    static constexpr InterfaceId IID{"INTAServices", "{C17B3DF1-DFE5-11D2-A8C7-00C04FA32F53}",
                                     "{26B056B7-FB49-41BC-A8C2-151DE1EBF465}"};
    using Base = IInterface;

    LS_RESERVED_SLOT(3)
    LS_RESERVED_SLOT(4)
    LS_RESERVED_SLOT(5)
    virtual TMainMenu* GetMainMenu() = 0;  // slot 6
};

struct IOTAServices : IInterface {
    static constexpr InterfaceId IID{"IOTAServices", "{0044BB24-425D-D611-9CF1-00C04FA06AFC}",
                                     "{17A48937-2C9C-4543-AB6D-2CF13BAE544B}"};
    using Base = IInterface;

    LS_RESERVED_SLOT(3)
    LS_RESERVED_SLOT(4)
    LS_RESERVED_SLOT(5)
    LS_RESERVED_SLOT(6)
    virtual HWND GetParentHandle() = 0;  // slot 7
};

struct IOTANotifier : IInterface {
    static constexpr InterfaceId IID{"IOTANotifier", "{F17A7BCF-E07D-11D1-AB0B-00C04FB16FB3}"};
    using Base = IInterface;

    virtual void AfterSave() = 0;
    virtual void BeforeSave() = 0;
    virtual void Destroyed() = 0;
    virtual void Modified() = 0;
};

struct IOTAKeyContext : IInterface {
    static constexpr InterfaceId IID{"IOTAKeyContext", "{3E7790CB-D2BB-11D2-ABD8-00C04FB16FB3}"};
    using Base = IInterface;

    virtual void* GetContext() = 0;  // slot 3
};

enum TKeyBindingResult { krUnhandled = 0, krHandled = 1, krNextProc = 2 };
enum TBindingType { btComplete = 0, btPartial = 1 };

// Implicit Shift, implicit modifier and implicit keypad: the host's default.
constexpr int kfImplicitShift = 1;
constexpr int kfImplicitModifier = 2;
constexpr int kfImplicitKeypad = 4;

// A key procedure: an object's method in the original, a bound callable here.
using TKeyBindingProc =
    std::function<void(IOTAKeyContext* context, TShortCut keyCode, TKeyBindingResult& result)>;

struct IOTAKeyBindingServices : IInterface {
    static constexpr InterfaceId IID{"IOTAKeyBindingServices",
                                     "{F8CAF8D8-D263-11D2-ABD8-00C04FB16FB3}"};
    using Base = IInterface;

    // slot 3; `keys` holds `keyCount` keys pressed one after the other.
    virtual bool AddKeyBinding(const TShortCut* keys, int keyCount, const TKeyBindingProc& keyProc,
                               void* context, int flags, const std::string& keyboard,
                               const std::string& menuItemName) = 0;
};

struct IOTAKeyboardBinding : IOTANotifier {
    static constexpr InterfaceId IID{"IOTAKeyboardBinding",
                                     "{F8CAF8D7-D263-11D2-ABD8-00C04FB16FB3}"};
    using Base = IOTANotifier;

    virtual TBindingType GetBindingType() = 0;
    virtual std::string GetDisplayName() = 0;
    virtual std::string GetName() = 0;
    virtual void BindKeyboard(IOTAKeyBindingServices* bindingServices) = 0;
};

struct IOTAKeyboardServices : IInterface {
    static constexpr InterfaceId IID{"IOTAKeyboardServices",
                                     "{F8CAF8D5-D263-11D2-ABD8-00C04FB16FB3}"};
    using Base = IInterface;

    // slot 3: the host keeps a reference until RemoveKeyboardBinding.
    virtual int AddKeyboardBinding(IOTAKeyboardBinding* binding) = 0;
    LS_RESERVED_SLOT(4)
    LS_RESERVED_SLOT(5)
    LS_RESERVED_SLOT(6)
    LS_RESERVED_SLOT(7)
    LS_RESERVED_SLOT(8)
    LS_RESERVED_SLOT(9)
    LS_RESERVED_SLOT(10)
    LS_RESERVED_SLOT(11)
    LS_RESERVED_SLOT(12)
    LS_RESERVED_SLOT(13)
    LS_RESERVED_SLOT(14)
    LS_RESERVED_SLOT(15)
    virtual void RemoveKeyboardBinding(int bindingIndex) = 0;  // slot 16
};

enum TWizardState { wsEnabled = 1, wsChecked = 2 };

struct IOTAWizard : IOTANotifier {
    static constexpr InterfaceId IID{"IOTAWizard", "{B75C0CE0-EEA6-11D1-9504-00608CCBF153}"};
    using Base = IOTANotifier;

    virtual std::string GetIDString() = 0;
    virtual std::string GetName() = 0;
    virtual int GetState() = 0;
    virtual void Execute() = 0;
};

// The notifier part of an implementation class: notifications do nothing.
template <IdeVersion Version, class... Interfaces>
class TNotifierObject : public TInterfaced<Version, Interfaces...> {
public:
    void AfterSave() override {}
    void BeforeSave() override {}
    void Destroyed() override {}
    void Modified() override {}
};

// The entry point an expert library exports as INITWIZARD0001. The services
// object is borrowed for the call; `terminate` may receive a procedure the
// host calls before it unloads the library.
using TWizardRegisterProc = bool (*)(IOTAWizard* wizard);
using TWizardTerminateProc = void (*)();
using TWizardInitProc = bool (*)(IInterface* services, TWizardRegisterProc registerProc,
                                 TWizardTerminateProc* terminate);

// Set by the host before it loads an expert; the add-in's way to the IDE.
extern IInterface* BorlandIDEServices;

// Hands a wizard to the host, which keeps a reference and offers it in its
// object repository.
void RegisterPackageWizard(IOTAWizard* wizard);

namespace ToolsAPI {

using WizardRegistrar = std::function<void(IOTAWizard* wizard)>;
// The host's side of RegisterPackageWizard.
void SetWizardRegistrar(WizardRegistrar registrar);

}  // namespace ToolsAPI
