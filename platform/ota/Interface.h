#pragma once
// COM-style interfaces as the IDE's tools interface defines them: pure
// virtual operations in a fixed slot order, reference counting, queries by
// identifier, no virtual destructors.
//
// Reference rules:
// - QueryInterface hands out a new reference; the caller releases it.
// - An interface pointer passed as an argument is borrowed for the call; a
//   callee that keeps it calls AddRef first.
// - An operation that returns an interface hands out a new reference in an
//   IPtr; an empty IPtr is nil.
// - An object starts with no reference; its last Release frees it.
// IPtr<I> holds one reference and releases it when it goes.

#include "platform/ota/Guid.h"

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);

struct IInterface {
    static constexpr InterfaceId IID{"IInterface", "{00000000-0000-0000-C000-000000000046}"};
    using Base = void;

    virtual HRESULT QueryInterface(const GUID& iid, void** object) = 0;
    virtual std::int32_t AddRef() = 0;
    virtual std::int32_t Release() = 0;

protected:
    ~IInterface() = default;
};

// An operation slot the add-in never calls, kept so later slots keep their place.
#define LS_RESERVED_SLOT(n) \
    virtual void Reserved##n() {}

template <class I>
class IPtr {
public:
    IPtr() = default;
    // Takes a new reference to `object`.
    explicit IPtr(I* object) : FObject(object) {
        if (FObject) {
            FObject->AddRef();
        }
    }
    IPtr(const IPtr& other) : IPtr(other.FObject) {}
    IPtr(IPtr&& other) noexcept : FObject(std::exchange(other.FObject, nullptr)) {}
    IPtr& operator=(IPtr other) noexcept {
        std::swap(FObject, other.FObject);
        return *this;
    }
    ~IPtr() {
        if (FObject) {
            FObject->Release();
        }
    }
    // Adopts a reference the caller already owns (from QueryInterface).
    static IPtr Adopt(I* object) {
        IPtr result;
        result.FObject = object;
        return result;
    }

    I* get() const { return FObject; }
    I* operator->() const { return FObject; }
    explicit operator bool() const { return FObject != nullptr; }

private:
    I* FObject = nullptr;
};

// Asks `object` for interface I as the given IDE version knows it.
template <class I>
IPtr<I> Supports(IInterface* object, IdeVersion version) {
    void* result = nullptr;
    if (object && I::IID.In(version) &&
        object->QueryInterface(I::IID.For(version), &result) == S_OK) {
        return IPtr<I>::Adopt(static_cast<I*>(result));
    }
    return {};
}

namespace InterfaceTable {

// True when `iid` names I or one of the interfaces I extends.
template <class I>
constexpr bool Names(const GUID& iid, IdeVersion version) {
    if (I::IID.In(version) && I::IID.For(version) == iid) {
        return true;
    }
    if constexpr (!std::is_void_v<typename I::Base>) {
        return Names<typename I::Base>(iid, version);
    }
    return false;
}

// QueryInterface for an object implementing Interfaces...: the first of
// them that answers `iid` gives the pointer.
template <class... Interfaces, class Self>
HRESULT Query(Self* self, const GUID& iid, IdeVersion version, void** object) {
    if (!object) {
        return E_POINTER;
    }
    *object = nullptr;
    ((Names<Interfaces>(iid, version) && (*object = static_cast<Interfaces*>(self))) || ...);
    if (!*object) {
        return E_NOINTERFACE;
    }
    self->AddRef();
    return S_OK;
}

}  // namespace InterfaceTable

// Reference counting for implementation classes.
class TInterfacedObject {
public:
    TInterfacedObject() = default;
    TInterfacedObject(const TInterfacedObject&) = delete;
    TInterfacedObject& operator=(const TInterfacedObject&) = delete;

protected:
    virtual ~TInterfacedObject() = default;
    std::int32_t IncRef() { return ++FRefCount; }
    std::int32_t DecRef() {
        const std::int32_t count = --FRefCount;
        if (count == 0) {
            delete this;
        }
        return count;
    }

private:
    std::atomic<std::int32_t> FRefCount{0};
};

// Where an object's IDE version comes from: the add-in is built for one...
template <IdeVersion V>
struct TBuiltVersion {
    static constexpr IdeVersion Version() { return V; }
};

// ...and the host learns its own at start.
class TGivenVersion {
public:
    explicit TGivenVersion(IdeVersion version) : FVersion(version) {}
    IdeVersion Version() const { return FVersion; }

private:
    IdeVersion FVersion;
};

// Implements IInterface for First, Others..., answering the identifiers of
// the version VersionOf gives; constructed with VersionOf's arguments.
template <class VersionOf, class First, class... Others>
class TInterfacedFor : public TInterfacedObject, public VersionOf, public First, public Others... {
public:
    using VersionOf::VersionOf;

    HRESULT QueryInterface(const GUID& iid, void** object) override {
        return InterfaceTable::Query<First, Others...>(this, iid, this->Version(), object);
    }
    std::int32_t AddRef() override { return IncRef(); }
    std::int32_t Release() override { return DecRef(); }

    // The object as a plain IInterface, as handed across the library boundary.
    IInterface* AsInterface() { return static_cast<First*>(this); }
};

// An add-in object: its version is fixed by the build.
template <IdeVersion Version, class... Interfaces>
using TInterfaced = TInterfacedFor<TBuiltVersion<Version>, Interfaces...>;
