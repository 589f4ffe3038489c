#include "addin/outtools/ToolLineRing.h"

#include <algorithm>
#include <cstring>

void TToolLineRing::Add(std::string_view bytes, std::size_t cut) {
    FBytes.append(bytes);
    FEnds.push_back({static_cast<std::uint32_t>(FBytes.size()),
                     static_cast<std::uint32_t>(std::min<std::size_t>(cut, UINT32_MAX))});
    FBytes.push_back('\n');
    TrimWhenFull();
}

bool TToolLineRing::AddWhole(std::string_view lines, std::size_t maxLine) {
    const std::size_t count = FEnds.size();
    const std::size_t base = FBytes.size();
    std::size_t begin = 0;
    while (begin < lines.size()) {
        const auto* newline =
            static_cast<const char*>(std::memchr(lines.data() + begin, '\n', lines.size() - begin));
        const std::size_t end = newline ? newline - lines.data() : lines.size();
        if (end - begin > maxLine) {
            FEnds.resize(count);
            return false;
        }
        FEnds.push_back({static_cast<std::uint32_t>(base + end), 0});
        begin = end + 1;
    }
    FBytes.append(lines);
    TrimWhenFull();
    return true;
}

void TToolLineRing::TrimWhenFull() {
    if (FEnds.size() > 2 * FMax || (FBytes.size() > kMaxWaitingBytes && FEnds.size() > FMax)) {
        Trim();
    }
}

void TToolLineRing::TakeInto(TToolLineRing& to) {
    const std::size_t first = FEnds.size() > FMax ? FEnds.size() - FMax : 0;
    const std::uint32_t begin = Begin(first);
    to.Clear();
    to.FBytes.assign(FBytes, begin);
    for (std::size_t index = first; index < FEnds.size(); ++index) {
        to.FEnds.push_back({FEnds[index].End - begin, FEnds[index].Cut});
    }
    to.FDropped = FDropped + first;
    Clear();
}

void TToolLineRing::Trim() {
    if (FEnds.size() > FMax) {
        DropFirst(FEnds.size() - FMax);
    }
}

TToolLineRing::TLine TToolLineRing::At(std::size_t index) const {
    const std::uint32_t begin = Begin(index);
    return {std::string_view(FBytes).substr(begin, FEnds[index].End - begin), FEnds[index].Cut};
}

void TToolLineRing::Clear() {
    FBytes.clear();
    FEnds.clear();
    FDropped = 0;
}

void TToolLineRing::DropFirst(std::size_t count) {
    const std::uint32_t bytes = Begin(count);
    FBytes.erase(0, bytes);
    FEnds.erase(FEnds.begin(), FEnds.begin() + static_cast<std::ptrdiff_t>(count));
    for (TEnd& end : FEnds) {
        end.End -= bytes;
    }
    FDropped += count;
}
