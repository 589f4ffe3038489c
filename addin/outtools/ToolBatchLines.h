#pragma once
// The lines a tool wrote since they were last taken, as bytes, each decoded
// for the view only as it is walked: one line's strings serve them all, so
// taking ten thousand lines allocates next to nothing. A line walked to is
// valid until the next step.

#include "addin/outtools/ToolLineRing.h"
#include "addin/outtools/ToolOutputLines.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

class TToolBatchLines {
public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = TToolLine;
        using difference_type = std::ptrdiff_t;
        using pointer = const TToolLine*;
        using reference = const TToolLine&;

        Iterator(const TToolBatchLines* lines, std::size_t index) : FLines(lines), FIndex(index) {}
        const TToolLine& operator*() const { return FLines->Decoded(FIndex); }
        const TToolLine* operator->() const { return &**this; }
        Iterator& operator++() {
            ++FIndex;
            return *this;
        }
        bool operator==(const Iterator& other) const { return FIndex == other.FIndex; }

    private:
        const TToolBatchLines* FLines;
        std::size_t FIndex;
    };

    // `folder` ends in "/" or is empty: where relative file names are from.
    explicit TToolBatchLines(std::string folder = {}) : FFolder(std::move(folder)) {}

    // What a take fills.
    TToolLineRing& Ring() { return FRing; }
    // Lines read but not kept since the last batch.
    std::size_t Dropped() const { return FRing.Dropped(); }
    std::size_t size() const { return FRing.Count(); }
    bool empty() const { return FRing.Count() == 0; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, FRing.Count()}; }

private:
    const TToolLine& Decoded(std::size_t index) const;

    // Filled by a take, which sets what it holds: its own limit is unused.
    TToolLineRing FRing{SIZE_MAX};
    std::string FFolder;
    mutable TToolLine FLine;
    mutable std::size_t FDecoded = SIZE_MAX;
};
