#pragma once
// The tool hotkeys the add-in hands to the IDE's keymap: one entry per key,
// and the index of the keyboard binding the host returned.

#include "platform/vcl/Classes.h"
#include "platform/vcl/ShortCut.h"

#include <memory>
#include <string>
#include <vector>

class TLsShortCut : public TObject {
public:
    TLsShortCut(TShortCut shortCut, TNotifyEvent onClick)
        : FShortCut(shortCut), FOnClick(std::move(onClick)) {}

    TShortCut FShortCut;
    TNotifyEvent FOnClick;
    std::string FPath;
    // The tool's place in file order, which RunTool starts.
    int FTool = -1;
};

class TLsShortCutList {
public:
    TLsShortCutList() = default;
    // Clears, which removes the binding from the host.
    ~TLsShortCutList();
    TLsShortCutList(const TLsShortCutList&) = delete;
    TLsShortCutList& operator=(const TLsShortCutList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    TLsShortCut* Items(int index) const { return FItems.at(index).get(); }
    // Takes ownership; appended last.
    TLsShortCut* Add(std::unique_ptr<TLsShortCut> item);

    TLsShortCut* Find(TShortCut key) const;

    void RegisterBinding();
    void UnregisterBinding();
    // Frees the entries, the last first, then unregisters.
    void Clear();

private:
    std::vector<std::unique_ptr<TLsShortCut>> FItems;
    int FBindingIndex = -1;
};
