// Keyboard stuffing through far pointers into the BIOS ring.
#include "pc/facts/bda.h"
#include "programs/common/kbuffer.h"

#include <gtest/gtest.h>

namespace {

struct probe final : pc::crt::runtime {
    using runtime::runtime;
    int main(int, char**) override { return 0; }
};

struct Stuffing : ::testing::Test {
    pc::Machine m;
    probe rt{m};
    void set(pc::u16 head, pc::u16 tail) {
        m.memory().write16(pc::bda::linear(pc::bda::kbd_head), head);
        m.memory().write16(pc::bda::linear(pc::bda::kbd_tail), tail);
    }
};

TEST_F(Stuffing, SixteenStoresOnAnEmptyRingKeepFifteen) {
    for (int i = 0; i < 15; ++i) EXPECT_EQ(common::PBuffer(rt, pc::u8('a' + i), 0), 1) << i;
    EXPECT_EQ(common::PBuffer(rt, 13, 0), 0);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(*m.keyboard().take(), 'a' + i);
    EXPECT_TRUE(m.keyboard().empty());
}

TEST_F(Stuffing, WordIsScanTimes256PlusAscii) {
    common::PBuffer(rt, 'x', 0x2D);
    EXPECT_EQ(*m.keyboard().peek(), 0x2D78);
}

TEST_F(Stuffing, TailAt3ChWrapsToTheRingStart) {
    set(0x2A, 0x3C);
    EXPECT_EQ(common::PBuffer(rt, 'q', 0), 1);
    EXPECT_EQ(m.memory().read16(pc::bda::linear(0x3C)), 'q');
    EXPECT_EQ(m.keyboard().tail(), 0x1E);
    set(0x1E, 0x3C); // the word after the tail is the head: full
    EXPECT_EQ(common::PBuffer(rt, 'q', 0), 0);
    EXPECT_EQ(m.keyboard().tail(), 0x3C);
}

TEST_F(Stuffing, ClsbufferEmptiesByMovingTheHead) {
    common::PBuffer(rt, 'a', 0);
    common::PBuffer(rt, 'b', 0);
    const pc::u16 tail = m.keyboard().tail();
    common::clsbuffer(rt);
    EXPECT_TRUE(m.keyboard().empty());
    EXPECT_EQ(m.keyboard().head(), tail);
    EXPECT_EQ(m.keyboard().tail(), tail);
}

} // namespace
