#pragma once
// Implementation base for the host's interface objects: unlike the add-in,
// the host learns its IDE version at run time, and answers only that
// version's identifiers.

#include "platform/ota/Interface.h"

template <class First, class... Others>
class THostObject : public TInterfacedObject, public First, public Others... {
public:
    explicit THostObject(IdeVersion version) : FVersion(version) {}

    HRESULT QueryInterface(const GUID& iid, void** object) override {
        return InterfaceTable::Query<First, Others...>(this, iid, FVersion, object);
    }
    std::int32_t AddRef() override { return IncRef(); }
    std::int32_t Release() override { return DecRef(); }

    IdeVersion Version() const { return FVersion; }
    // The object as a plain IInterface, as handed to experts.
    IInterface* AsInterface() { return static_cast<First*>(this); }

private:
    IdeVersion FVersion;
};
