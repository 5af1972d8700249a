// The run time's console, keyboard and stdlib calls, through a small
// program object on a bare machine.
#include "pc/crt/runtime.h"
#include "pc/front/headless.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct probe final : pc::crt::runtime {
    using runtime::runtime;
    int main(int, char**) override { return 0; }
};

struct Crt : ::testing::Test {
    pc::Machine m{pc::MachineSettings{pc::Clock::Pace::instant}};
    probe rt{m};
    std::unique_ptr<pc::front::Headless> front;
    void script(const char* keys) {
        front = std::make_unique<pc::front::Headless>(pc::front::parse_script(keys).events);
        m.attach(front.get());
    }
    std::string row(int r, int n = 80) {
        std::string s;
        for (int c = 0; c < n; ++c) s += char(m.video().cell(r, c).ch);
        return s;
    }
};

TEST_F(Crt, ExtendedKeyGivesZeroThenItsScanCodeFromAPendingByte) {
    script("<F1>a");
    EXPECT_EQ(rt.getch(), 0);
    EXPECT_TRUE(m.keyboard().empty()); // the scan code is no longer in the ring
    EXPECT_TRUE(rt.kbhit());           // but getch owes it
    EXPECT_EQ(rt.getch(), 0x3B);
    EXPECT_EQ(rt.getch(), 'a');
    EXPECT_THROW(rt.getch(), pc::stop_run);
}

TEST_F(Crt, KbhitDeliversOneScriptedKeyPerPoll) {
    script("xy");
    EXPECT_TRUE(rt.kbhit());
    EXPECT_TRUE(rt.kbhit()); // the ring is not empty: nothing more is typed
    EXPECT_EQ(rt.getch(), 'x');
    EXPECT_EQ(rt.getch(), 'y');
}

TEST_F(Crt, ChordShowsItsModifierFromThePollBeforeItsKeyToThePollAfter) {
    script("<Alt+c>z");
    ASSERT_FALSE(rt.kbhit());
    EXPECT_EQ(rt.bioskey(2) & 0x08, 0x08);
    ASSERT_TRUE(rt.kbhit());
    EXPECT_EQ(rt.bioskey(2) & 0x08, 0x08);
    EXPECT_EQ(rt.getch(), 0);
    EXPECT_EQ(rt.getch(), 0x2E);
    ASSERT_TRUE(rt.kbhit());
    EXPECT_EQ(rt.bioskey(2) & 0x08, 0);
}

TEST_F(Crt, HeldModifierTranslatesKeysAndShowsAtEveryPoll) {
    script("<+Alt>x<-Alt>x");
    EXPECT_FALSE(rt.kbhit());
    EXPECT_EQ(rt.bioskey(2), 0x08);
    EXPECT_TRUE(rt.kbhit());
    EXPECT_EQ(rt.bioskey(1), 0x2D00);
    rt.getch();
    rt.getch();
    EXPECT_FALSE(rt.kbhit());
    EXPECT_EQ(rt.bioskey(2), 0);
    EXPECT_EQ(rt.getch(), 'x');
}

TEST_F(Crt, GettextPuttextRoundTripAtTheEdges) {
    struct Rect {
        int l, t, r, b;
    } rects[] = {{1, 1, 80, 25}, {1, 1, 1, 1}, {80, 25, 80, 25}, {71, 20, 80, 25}, {1, 25, 80, 25}};
    for (auto q : rects) {
        for (int i = 0; i < 2000; ++i)
            m.video().put(i / 80, i % 80, {pc::u8('!' + i % 90), pc::u8(i)});
        const int cells = (q.r - q.l + 1) * (q.b - q.t + 1);
        std::vector<unsigned char> buf(std::size_t(cells) * 2 + 2, 0xCC);
        ASSERT_EQ(rt.gettext(q.l, q.t, q.r, q.b, buf.data()), 1);
        EXPECT_EQ(buf[std::size_t(cells) * 2], 0xCC) << "wrote past the rectangle";
        EXPECT_EQ(buf[0], '!' + ((q.t - 1) * 80 + q.l - 1) % 90);
        std::vector<unsigned char> blank(std::size_t(cells) * 2, 0);
        ASSERT_EQ(rt.puttext(q.l, q.t, q.r, q.b, blank.data()), 1);
        EXPECT_EQ(m.video().cell(q.t - 1, q.l - 1).ch, 0);
        ASSERT_EQ(rt.puttext(q.l, q.t, q.r, q.b, buf.data()), 1);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(m.video().cell(i / 80, i % 80).attr, pc::u8(i)) << "cell " << i;
    }
}

TEST_F(Crt, GettextRefusesRectanglesOffThePage) {
    unsigned char buf[8] = {};
    for (auto q : std::vector<std::array<int, 4>>{{0, 1, 1, 1}, {1, 0, 1, 1}, {80, 1, 81, 1},
                                                  {1, 25, 1, 26}, {5, 1, 4, 1}})
        EXPECT_EQ(rt.gettext(q[0], q[1], q[2], q[3], buf), 0);
}

TEST_F(Crt, PrintfFollowsTeletypeRules) {
    rt.clrscr();
    rt.printf("\n\n  Now  Path : %s", "C:\\WORK");
    EXPECT_EQ(row(2, 20), "  Now  Path : C:\\WOR");
    EXPECT_EQ(m.video().cursor_row(), 2);
    rt.printf("\n%c", 7); // a bell draws nothing
    EXPECT_EQ(m.video().cell(3, 0).ch, ' ');
    EXPECT_EQ(m.video().cursor_col(), 0);
    rt.gotoxy(1, 25);
    rt.printf("%s\n", std::string(85, 'x').c_str()); // wraps, then scrolls twice
    EXPECT_EQ(row(23, 6), "xxxxx ");
    EXPECT_EQ(row(22, 80), std::string(80, 'x'));
    EXPECT_EQ(m.video().cursor_row(), 24);
}

TEST_F(Crt, BellRingsTheFrontEnd) {
    script("");
    rt.printf("a\ab");
    EXPECT_EQ(front->beeps(), 1);
    EXPECT_EQ(row(0, 2), "ab");
}

TEST_F(Crt, GotoxyWherexWhereyAreOneBased) {
    rt.gotoxy(80, 25);
    EXPECT_EQ(rt.wherex(), 80);
    EXPECT_EQ(rt.wherey(), 25);
    EXPECT_EQ(m.video().cursor_row(), 24);
    rt.gotoxy(0, 5); // off the page: ignored
    EXPECT_EQ(rt.wherex(), 80);
}

TEST_F(Crt, RandIsTheSameUnseededSequenceEveryRun) {
    const int first[] = {346, 130, 10982, 1090, 11656, 7117};
    for (int v : first) EXPECT_EQ(rt.rand(), v);
    probe other{m};
    EXPECT_EQ(other.rand(), 346);
}

TEST_F(Crt, ScanfTakesAWordAndKeepsTheRestOfTheLine) {
    script("12:30:00 junk<Enter>");
    char w[9], rest[9];
    EXPECT_EQ(rt.scanf("%8s", w), 1);
    EXPECT_STREQ(w, "12:30:00");
    EXPECT_EQ(row(0, 13), "12:30:00 junk"); // echoed as typed
    EXPECT_EQ(rt.scanf("%8s", rest), 1);
    EXPECT_STREQ(rest, "junk");
}

TEST_F(Crt, LineInputEditsWithBackspace) {
    script("abx<Backspace>c<Enter>");
    char buf[10];
    rt.gets_line(buf, sizeof buf);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(row(0, 4), "abc ");
    EXPECT_EQ(m.video().cursor_row(), 1);
}

TEST_F(Crt, NumberConversions) {
    char b[40];
    EXPECT_STREQ(pc::crt::itoa(-123, b, 10), "-123");
    EXPECT_STREQ(pc::crt::itoa(-1, b, 16), "ffff");
    EXPECT_STREQ(pc::crt::ltoa(2147483647L, b, 10), "2147483647");
    EXPECT_STREQ(pc::crt::ltoa(-2L, b, 16), "fffffffe");
    EXPECT_STREQ(pc::crt::itoa(0, b, 2), "0");
}

} // namespace

namespace {

// The far string routines wrap their offset inside the segment, as SI and
// DI do, at the end of the video window as anywhere.
TEST_F(Crt, FarMemoryRoutinesWrapTheirOffsetInsideTheSegment) {
    pc::Regs r;
    r.ax() = 0x12;
    m.interrupt(0x10, r);
    auto vga = rt.MK_FP<pc::u8>(0xA000, 0xFFF8);
    rt._fmemset(vga, 0x3C, 16);
    const pc::u8* plane = m.vga()->plane(1);
    EXPECT_EQ(plane[0xFFF7], 0);
    EXPECT_EQ(plane[0xFFF8], 0x3C);
    EXPECT_EQ(plane[0x0007], 0x3C);
    EXPECT_EQ(plane[0x0008], 0);
    EXPECT_EQ(*m.memory().ram(0xB0000), 0); // not the next segment's bytes
    // A move whose source wraps: ascending, then an overlapping one upwards.
    auto ram = rt.MK_FP<pc::u8>(0x2000, 0xFFFE);
    for (int k = 0; k < 4; ++k)
        ram[k] = pc::u8(k + 1);
    rt._fmemmove(rt.MK_FP<pc::u8>(0x3000, 0), ram, 4);
    EXPECT_EQ(m.memory().read8(0x30003), 4);
    EXPECT_EQ(m.memory().read8(0x20001), 4);
    rt._fmemmove(rt.MK_FP<pc::u8>(0x3000, 1), rt.MK_FP<pc::u8>(0x3000, 0), 4);
    EXPECT_EQ(m.memory().read8(0x30001), 1);
    EXPECT_EQ(m.memory().read8(0x30004), 4);
}

} // namespace
