#pragma once
// The root of the objects that are handed around as an event's sender.

#include <functional>

class TObject {
public:
    virtual ~TObject() = default;
};

// A click or change notification; the sender is the object that fired it.
using TNotifyEvent = std::function<void(TObject* sender)>;
