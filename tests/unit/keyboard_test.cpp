#include "pc/facts/bda.h"
#include "pc/dev/keyboard.h"

#include <gtest/gtest.h>

namespace {

struct Ring : ::testing::Test {
    pc::Memory mem;
    pc::Keyboard kbd{mem};
    void SetUp() override { kbd.reset(); }
    void set(pc::u16 head, pc::u16 tail) {
        mem.write16(pc::bda::linear(pc::bda::kbd_head), head);
        mem.write16(pc::bda::linear(pc::bda::kbd_tail), tail);
    }
};

TEST_F(Ring, HoldsFifteenKeystrokes) {
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(kbd.store(pc::u16(0x1E61 + i))) << i;
    EXPECT_FALSE(kbd.store(0x1C0D));
    for (int i = 0; i < 15; ++i) EXPECT_EQ(*kbd.take(), 0x1E61 + i);
    EXPECT_FALSE(kbd.take());
}

TEST_F(Ring, NextOffsetWrapsAfter3Ch) {
    struct Row {
        pc::u16 off, next;
    } rows[] = {{0x1E, 0x20}, {0x3A, 0x3C}, {0x3C, 0x1E}};
    for (auto r : rows) EXPECT_EQ(pc::Keyboard::next(r.off), r.next) << std::hex << r.off;
}

TEST_F(Ring, TailAt3ChStoresThereAndWraps) {
    set(0x30, 0x3C);
    EXPECT_TRUE(kbd.store(0x2E63));
    EXPECT_EQ(mem.read16(pc::bda::linear(0x3C)), 0x2E63);
    EXPECT_EQ(kbd.tail(), 0x1E);
}

TEST_F(Ring, FullWhenTheWordAfterTheTailIsTheHead) {
    set(0x1E, 0x3C);
    EXPECT_FALSE(kbd.store(1));
    set(0x24, 0x22);
    EXPECT_FALSE(kbd.store(1));
    EXPECT_EQ(kbd.tail(), 0x22);
}

TEST_F(Ring, ClearMovesTheHeadToTheTail) {
    kbd.store(1);
    kbd.store(2);
    kbd.clear();
    EXPECT_TRUE(kbd.empty());
    EXPECT_EQ(kbd.head(), 0x22);
}

TEST_F(Ring, ShiftFlagsAreTheBiosByte) {
    kbd.set_shift_flags(pc::bda::shift::alt, true);
    EXPECT_EQ(mem.read8(pc::bda::linear(pc::bda::shift_flags)), 0x08);
    kbd.set_shift_flags(pc::bda::shift::ctrl, true);
    kbd.set_shift_flags(pc::bda::shift::alt, false);
    EXPECT_EQ(kbd.shift_flags(), 0x04);
}

// Ctrl-Break: the BIOS empties the ring, leaves 0000h alone in it and sets
// its break bit; DOS's look for a break finds it once, as it finds Ctrl-C
// waiting at the head.
TEST_F(Ring, CtrlBreakEmptiesTheRingAndIsFoundOnce) {
    kbd.store(0x1E61);
    kbd.store(0x3062);
    EXPECT_TRUE(kbd.store(pc::Keyboard::ctrl_break));
    EXPECT_EQ(*kbd.peek(), 0x0000);
    EXPECT_EQ(mem.read8(pc::bda::linear(pc::bda::break_flag)) & 0x80, 0x80);
    EXPECT_TRUE(kbd.take_break());
    EXPECT_TRUE(kbd.empty());
    EXPECT_FALSE(kbd.take_break());
    kbd.store(0x1E61);
    kbd.store(pc::Keyboard::ctrl_c);
    EXPECT_FALSE(kbd.take_break()); // only the next key counts
    kbd.take();
    EXPECT_TRUE(kbd.take_break());
    EXPECT_TRUE(kbd.empty());
    // INT 16h 05h stores a 0000h as it stands.
    kbd.store(0x1E61);
    kbd.stuff(0x0000);
    EXPECT_EQ(*kbd.take(), 0x1E61);
}

} // namespace
