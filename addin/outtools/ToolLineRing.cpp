#include "addin/outtools/ToolLineRing.h"

#include <algorithm>
#include <utility>

void TToolLineRing::Add(std::string_view bytes, std::size_t cut) {
    FBytes.append(bytes);
    FEnds.push_back({static_cast<std::uint32_t>(FBytes.size()),
                     static_cast<std::uint32_t>(std::min<std::size_t>(cut, UINT32_MAX))});
    if (FEnds.size() > 4 * FMax || (FBytes.size() > kMaxWaitingBytes && FEnds.size() > FMax)) {
        Trim();
    }
}

void TToolLineRing::Swap(TToolLineRing& other) {
    std::swap(FMax, other.FMax);
    FBytes.swap(other.FBytes);
    FEnds.swap(other.FEnds);
    std::swap(FDropped, other.FDropped);
}

void TToolLineRing::Trim() {
    if (FEnds.size() > FMax) {
        DropFirst(FEnds.size() - FMax);
    }
}

TToolLineRing::TLine TToolLineRing::At(std::size_t index) const {
    const std::size_t begin = index == 0 ? 0 : FEnds[index - 1].End;
    return {std::string_view(FBytes).substr(begin, FEnds[index].End - begin), FEnds[index].Cut};
}

void TToolLineRing::Clear() {
    FBytes.clear();
    FEnds.clear();
    FDropped = 0;
}

void TToolLineRing::DropFirst(std::size_t count) {
    const std::uint32_t bytes = FEnds[count - 1].End;
    FBytes.erase(0, bytes);
    FEnds.erase(FEnds.begin(), FEnds.begin() + static_cast<std::ptrdiff_t>(count));
    for (TEnd& end : FEnds) {
        end.End -= bytes;
    }
    FDropped += count;
}
