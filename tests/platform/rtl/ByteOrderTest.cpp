/*
 * Checks the fixed-order loads and stores against bytes written out by hand, so the results do not
 * depend on the byte order of the machine. Both tests work at an odd address.
 */
#include "platform/rtl/ByteOrder.h"

#include <gtest/gtest.h>

namespace {

// At an odd address, so that no load or store may assume alignment.
struct TBuffer {
    // The alignment makes Raw + 1 certainly misaligned, and 9 bytes leave room for 8 after the
    // skipped one.
    alignas(8) std::uint8_t Raw[9] = {};
    std::uint8_t* At() { return Raw + 1; }
};

TEST(ByteOrder, LoadsReadTheBytesInTheirOrder) {
    TBuffer b;
    for (int i = 0; i < 8; ++i) {
        b.At()[i] = static_cast<std::uint8_t>(0x01 + 0x11 * i);  // 01 12 23 .. 78
    }
    EXPECT_EQ(ByteOrder::Load32BE(b.At()), 0x01122334u);
    EXPECT_EQ(ByteOrder::Load32LE(b.At()), 0x34231201u);
    EXPECT_EQ(ByteOrder::Load64BE(b.At()), 0x0112233445566778u);
    EXPECT_EQ(ByteOrder::Load64LE(b.At()), 0x7867564534231201u);
}

TEST(ByteOrder, StoresWriteTheBytesInTheirOrder) {
    const struct {
        const char* name;
        void (*store)(void*);
        // The 32-bit cases list four bytes and the rest are 0, so a store that writes too far
        // fails the comparison.
        std::uint8_t bytes[8];
    } cases[] = {
        {"Store32BE",
         [](void* p) { ByteOrder::Store32BE(p, 0xA1B2C3D4u); },
         {0xA1, 0xB2, 0xC3, 0xD4}},
        {"Store32LE",
         [](void* p) { ByteOrder::Store32LE(p, 0xA1B2C3D4u); },
         {0xD4, 0xC3, 0xB2, 0xA1}},
        {"Store64LE",
         [](void* p) { ByteOrder::Store64LE(p, 0xA1B2C3D4E5F60718u); },
         {0x18, 0x07, 0xF6, 0xE5, 0xD4, 0xC3, 0xB2, 0xA1}},
    };
    for (const auto& c : cases) {
        TBuffer b;
        c.store(b.At());
        // The byte before the destination must be left alone.
        EXPECT_EQ(b.Raw[0], 0) << c.name;
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(b.At()[i], c.bytes[i]) << c.name << " byte " << i;
        }
    }
}

}  // namespace
