#pragma once
// The add-in's way to the host's services: asked of BorlandIDEServices each
// time they are needed, with the identifiers of the IDE the add-in was built
// for. A host that does not answer raises an error.

#include "addin/ide/BuildProfile.h"
#include "platform/ota/ToolsAPI.h"
#include "platform/rtl/SysUtils.h"

namespace IdeServices {

// Nil when the host does not offer it.
template <class I>
IPtr<I> Find() {
    return Supports<I>(BorlandIDEServices, BuildProfile::kIdeVersion);
}

template <class I>
IPtr<I> Get() {
    IPtr<I> service = Find<I>();
    if (!service) {
        throw Exception(
            SysUtils::Format("Interface not supported: the IDE does not offer %s %s", I::IID.Name,
                             GuidToString(I::IID.For(BuildProfile::kIdeVersion)).c_str()));
    }
    return service;
}

}  // namespace IdeServices
