#include "pc/base/memory.h"

#include <gtest/gtest.h>

namespace {

TEST(Memory, SegmentOffsetAddressesWrapAtOneMegabyte) {
    EXPECT_EQ(pc::Memory::linear(0xB800, 0), 0xB8000u);
    EXPECT_EQ(pc::Memory::linear(0x0040, 0x001A), 0x41Au);
    EXPECT_EQ(pc::Memory::linear(0xFFFF, 0x0010), 0x00000u);
    EXPECT_EQ(pc::Memory::linear(0xFFFF, 0xFFFF), 0x0FFEFu);
}

TEST(Memory, FarPointerOffsetWrapsWithinItsSegment) {
    pc::Memory m;
    pc::far_ptr<char> p(m, 0x2000, 0xFFFF);
    p[1] = 'x'; // 2000:0000, not 2000:10000
    EXPECT_EQ(m.read8(0x20000), 'x');
    pc::far_ptr<pc::u16> w(m, 0x3000, 0xFFFF);
    w[0] = 0x1234; // low byte at 3000:FFFF, high byte wraps to 3000:0000
    EXPECT_EQ(m.read8(0x3FFFF), 0x34);
    EXPECT_EQ(m.read8(0x30000), 0x12);
    EXPECT_EQ(pc::u16(w[0]), 0x1234);
}

TEST(Memory, WindowDeviceSeesItsAccesses) {
    struct Recorder : pc::MemoryWindow {
        pc::u32 last_write = 0;
        pc::u8 read(pc::u32 off) override { return pc::u8(off); }
        void write(pc::u32 off, pc::u8) override { last_write = off; }
    } dev;
    pc::Memory m;
    m.map_window(0xA0000, 0x10000, &dev);
    pc::far_ptr<pc::u8> vga(m, 0xA000, 0);
    vga[0x123] = 7;
    EXPECT_EQ(dev.last_write, 0x123u);
    EXPECT_EQ(pc::u8(vga[0x45]), 0x45);
    EXPECT_EQ(*m.ram(0xA0123), 0); // plain RAM under the window is untouched
}

} // namespace
