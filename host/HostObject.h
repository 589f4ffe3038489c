#pragma once
// Implementation base for the host's interface objects: unlike the add-in,
// the host learns its IDE version at run time, and answers only that
// version's identifiers.

#include "platform/ota/Interface.h"

template <class... Interfaces>
using THostObject = TInterfacedFor<TGivenVersion, Interfaces...>;
