#include "pc/machine/machine.h"

#include <gtest/gtest.h>

namespace {

struct Tty : ::testing::Test {
    pc::Machine m;
    pc::Video& v = m.video();
    void type(const char* s) {
        for (; *s; ++s) v.teletype(pc::u8(*s));
    }
};

TEST_F(Tty, ModeSetClearsHomesAndBlinks) {
    v.put(3, 3, {'x', 0x4E});
    v.set_cursor(5, 5);
    v.set_blink(false);
    v.set_mode(3);
    EXPECT_EQ(v.cell(3, 3).ch, ' ');
    EXPECT_EQ(v.cell(3, 3).attr, 0x07);
    EXPECT_EQ(v.cursor_row(), 0);
    EXPECT_TRUE(v.blink());
    EXPECT_EQ(v.mode(), 3);
}

TEST_F(Tty, LineFeedCarriageReturnBackspace) {
    type("ab\r\ncd\bX");
    EXPECT_EQ(v.cell(0, 0).ch, 'a');
    EXPECT_EQ(v.cell(1, 0).ch, 'c');
    EXPECT_EQ(v.cell(1, 1).ch, 'X');
    EXPECT_EQ(v.cursor_col(), 2);
    v.set_cursor(2, 0);
    type("\b"); // at column 0 a backspace stays put
    EXPECT_EQ(v.cursor_col(), 0);
}

TEST_F(Tty, WrapsAtColumn80AndScrollsAtRow25) {
    v.set_cursor(24, 79);
    v.put(0, 0, {'T', 0x07});
    v.put(1, 0, {'S', 0x07});
    type("Z");
    EXPECT_EQ(v.cell(23, 79).ch, 'Z'); // written at the bottom right, then scrolled up
    EXPECT_EQ(v.cell(0, 0).ch, 'S');
    EXPECT_EQ(v.cursor_row(), 24);
    EXPECT_EQ(v.cursor_col(), 0);
}

TEST_F(Tty, WriteKeepsTheCellsAttribute) {
    v.put(0, 0, {' ', 0x1E});
    type("q");
    EXPECT_EQ(v.cell(0, 0).attr, 0x1E);
}

TEST_F(Tty, BlinkServiceThroughInt10) {
    pc::Regs r;
    r.ax() = 0x1003;
    r.bl() = 0;
    m.interrupt(0x10, r);
    EXPECT_FALSE(v.blink());
    EXPECT_EQ(m.memory().read8(0x465) & 0x20, 0);
    r.ax() = 0x1003;
    r.bl() = 1;
    m.interrupt(0x10, r);
    EXPECT_TRUE(v.blink());
}

TEST_F(Tty, CursorServices) {
    pc::Regs r;
    r.ah() = 0x02;
    r.dh() = 12;
    r.dl() = 40;
    m.interrupt(0x10, r);
    pc::Regs q;
    q.ah() = 0x03;
    m.interrupt(0x10, q);
    EXPECT_EQ(q.dh(), 12);
    EXPECT_EQ(q.dl(), 40);
    q.ah() = 0x0F;
    m.interrupt(0x10, q);
    EXPECT_EQ(q.al(), 3);
    EXPECT_EQ(q.ah(), 80);
}

} // namespace
