/*
 * Turns the icon files among a module's resources into shared icon handles. ModuleInstance gives a
 * module name a number; LoadIcon takes that number back to the name, fetches the icon's bytes with
 * Resources::Find and has ReadIcon decode one image of them. A handle once made is kept in a map
 * for later calls. ModuleInstance must have run for a module before LoadIcon can find its icons.
 */
#include "platform/winapi/ResourceIcons.h"

#include "platform/rtl/AnsiText.h"
#include "platform/winapi/Resources.h"
#include "platform/winapi/ShellIcons.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr int kStandardSize = 32;
constexpr int kDirectoryHeader = 6;
constexpr int kDirectoryEntry = 16;

// Kept for the life of the process, as the icons they hand out are.
std::vector<std::string>& ModuleNames() {
    static auto* names = new std::vector<std::string>;
    return *names;
}

std::map<std::pair<HINSTANCE, std::string>, HICON>& LoadedIcons() {
    static auto* icons = new std::map<std::pair<HINSTANCE, std::string>, HICON>;
    return *icons;
}

std::uint16_t Word(const QByteArray& bytes, int at) {
    return static_cast<std::uint8_t>(bytes[at]) |
           static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

// The directory entry of the 32 x 32 image with the most bits per pixel;
// the first entry when there is no such size.
int StandardImage(const QByteArray& icon) {
    const int count = icon.size() >= kDirectoryHeader ? Word(icon, 4) : 0;
    int best = 0;
    int bestBits = -1;
    // Stops at the last entry that lies wholly in the data, whatever the count says: two entries
    // need 6 + 2 * 16 = 38 bytes.
    for (int i = 0; i < count && kDirectoryHeader + (i + 1) * kDirectoryEntry <= icon.size(); ++i) {
        const int at = kDirectoryHeader + i * kDirectoryEntry;
        const int bits = Word(icon, at + 6);
        if (static_cast<std::uint8_t>(icon[at]) == kStandardSize && bits > bestBits) {
            best = i;
            bestBits = bits;
        }
    }
    return best;
}

std::uint32_t DoubleWord(const QByteArray& bytes, int at) {
    return Word(bytes, at) | static_cast<std::uint32_t>(Word(bytes, at + 2)) << 16;
}

// Windows draws an image without an alpha channel through its AND mask, the
// bitmap after the colours, one bit a pixel, bottom row first; Qt's reader
// drops it for 24-bit images.
void ApplyMask(const QByteArray& icon, int entry, QImage& image) {
    const int at = kDirectoryHeader + entry * kDirectoryEntry;
    const qsizetype bitmap = DoubleWord(icon, at + 12);
    if (bitmap + 40 > icon.size()) {
        return;
    }
    const int width = image.width();
    const int height = image.height();
    const int bits = Word(icon, bitmap + 14);
    // A 32-bit image carries its own alpha, and an embedded PNG has signature bytes where the
    // width would be; both stay as decoded.
    if (bits >= 32 || static_cast<int>(DoubleWord(icon, bitmap + 4)) != width) {
        return;
    }
    const std::uint32_t used = DoubleWord(icon, bitmap + 32);
    const qsizetype palette = bits <= 8 ? (used != 0 ? used : 1u << bits) * 4 : 0;
    // Rows are padded to 4 bytes: 32 pixels of 24 bits take 96 bytes, their mask row 4. With a
    // 40-byte header and no palette, the mask of a 32-row image starts 40 + 96 * 32 = 3112 bytes
    // into the bitmap.
    const qsizetype colourRow = (width * bits + 31) / 32 * 4;
    const qsizetype maskRow = (width + 31) / 32 * 4;
    const qsizetype mask = bitmap + DoubleWord(icon, bitmap) + palette + colourRow * height;
    if (mask + maskRow * height > icon.size()) {
        return;
    }
    // In ARGB32 the value 0 is a transparent pixel; in an indexed image setPixel would take it for
    // a palette index.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const char* row = icon.constData() + mask + (height - 1 - y) * maskRow;
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
            if ((row[x / 8] >> (7 - x % 8)) & 1) {
                image.setPixel(x, y, 0);
            }
        }
    }
}

HICON ReadIcon(QByteArray icon) {
    const int entry = StandardImage(icon);
    QBuffer buffer(&icon);
    QImageReader reader(&buffer, "ico");
    if (!reader.jumpToImage(entry)) {
        return nullptr;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return nullptr;
    }
    ApplyMask(icon, entry, image);
    return CreateIconFromPixmap(QPixmap::fromImage(image));
}

}  // namespace

HINSTANCE ModuleInstance(const std::string& module) {
    std::vector<std::string>& names = ModuleNames();
    auto found = std::find(names.begin(), names.end(), module);
    if (found == names.end()) {
        found = names.insert(names.end(), module);
    }
    // The handle is the position plus one, so names may only be appended: removing or sorting them
    // would make handles already given out mean other modules.
    return static_cast<HINSTANCE>(found - names.begin()) + 1;
}

HICON LoadIcon(HINSTANCE instance, const char* name) {
    const std::vector<std::string>& names = ModuleNames();
    if (name == nullptr || instance < 1 || instance > static_cast<HINSTANCE>(names.size())) {
        return nullptr;
    }
    const std::pair<HINSTANCE, std::string> key{instance, AnsiText::LowerAscii(name)};
    const auto loaded = LoadedIcons().find(key);
    if (loaded != LoadedIcons().end()) {
        return loaded->second;
    }
    const auto icon = Resources::Find(names[instance - 1], name, "ICON");
    const HICON handle = icon ? ReadIcon(*icon) : nullptr;
    // A failure is not remembered, so the next call looks again.
    if (handle != nullptr) {
        LoadedIcons().emplace(key, handle);
    }
    return handle;
}
