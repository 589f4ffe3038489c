/*
 * Owns one iconv handle and runs whole strings through it. Lenient goes on past input that does
 * not convert, growing its buffer as needed, while Exact makes a single attempt and gives up on
 * failure. Both first reset the handle's shift state, so an earlier call that stopped midway does
 * not affect the next one.
 */
#include "platform/rtl/IconvConverter.h"

#include <algorithm>
#include <cerrno>

namespace {

const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);
const std::size_t kFailed = static_cast<std::size_t>(-1);

}  // namespace

IconvConverter::IconvConverter(const char* to, const char* from) : FHandle(iconv_open(to, from)) {}

IconvConverter::~IconvConverter() {
    if (IsOpen()) {
        iconv_close(FHandle);
    }
}

bool IconvConverter::IsOpen() const {
    return FHandle != kClosed;
}

// Needs IsOpen(). `unitLength` must return at least 1, or the loop would stay on the same bad
// unit.
std::string IconvConverter::Lenient(std::string_view input, UnitLength unitLength,
                                    std::string_view replacement) {
    std::string output;
    output.resize(input.size() * 2 + 16);
    iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t used = 0;
    while (inLeft > 0) {
        // Worked out anew each turn, since a resize may move the buffer.
        char* out = output.data() + used;
        std::size_t outLeft = output.size() - used;
        const std::size_t rc = iconv(FHandle, &in, &inLeft, &out, &outLeft);
        used = output.size() - outLeft;
        if (rc != kFailed) {
            break;
        }
        // What was converted before the buffer filled up is kept: `in` and `used` have moved past
        // it, and the next call goes on from there.
        if (errno == E2BIG) {
            output.resize(output.size() * 2);
            continue;
        }
        // EILSEQ or EINVAL: skip the bad unit and go on.
        const std::size_t skip = std::min(unitLength(in, inLeft), inLeft);
        in += skip;
        inLeft -= skip;
        // May overwrite spare room or lengthen the string; either way the size then covers the
        // replacement.
        output.replace(used, replacement.size(), replacement);
        used += replacement.size();
        if (output.size() < used + 16) {
            output.resize(output.size() * 2 + 16);
        }
    }
    output.resize(used);
    return output;
}

std::optional<std::string> IconvConverter::Exact(std::string_view input) {
    if (!IsOpen()) {
        return std::nullopt;
    }
    std::string output(input.size() * 4 + 8, '\0');
    iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    // The second call, without input, writes the sequence a stateful set needs to return to its
    // initial state.
    if (iconv(FHandle, &in, &inLeft, &out, &outLeft) == kFailed ||
        iconv(FHandle, nullptr, nullptr, &out, &outLeft) == kFailed) {
        return std::nullopt;
    }
    output.resize(output.size() - outLeft);
    return output;
}
