// The library's mouse over the machine's INT 33h driver: the software
// cursor drawn and removed without a trace, moved by driver events at pump
// points, hidden around the library's own drawing.
#include "hangul_pixels.h"
#include "libs/hangul/mouse.h"
#include "libs/hangul/video.h"
#include "pc/facts/bda.h"

#include <gtest/gtest.h>

namespace {

using namespace hangul;
using rt::Item;
using rt::Param;

using testlib::V;

struct Mouse : ::testing::TestWithParam<pc::Adapter> {
    testlib::Library l{GetParam()};
    testlib::Screen screen{l};

    Mouse() {
        l.start();
        screen.scramble();
    }
    bool flag(const char* f) { return *l.call(f)->flag(); }
    int number(const char* f) { return int(*l.call(f)->num()); }
    u8 bios_mode() { return l.m.memory().read8(pc::bda::linear(pc::bda::video_mode)); }
    // The driver reports the pointer at (x, y) with these buttons.
    void event(int x, int y, u8 buttons = 0) {
        l.m.mouse().report(x, y, buttons);
        l.m.pump();
    }
    // The arrow at origin (ox, oy): black outline, white body, the rest
    // of the 16 by 16 square as the screen had it (the round trips
    // through M_OFF show that).
    void expect_arrow(int ox, int oy) {
        const int white = 15;
        EXPECT_EQ(screen.pixel(ox + 3, oy + 1), 0);     // outline, row 1
        EXPECT_EQ(screen.pixel(ox + 4, oy + 2), white); // body, row 2
        EXPECT_EQ(screen.pixel(ox + 11, oy + 9), white);
        EXPECT_EQ(screen.pixel(ox + 12, oy + 9), 0);
    }
};

TEST_P(Mouse, StartShowsTheCursorAndStopLeavesNoTrace) {
    const auto bare = screen.bytes();
    const u8 mode = bios_mode();
    l.call("M_INIT");
    EXPECT_TRUE(flag("M_GET"));
    EXPECT_TRUE(flag("M_CURSOR"));
    EXPECT_EQ(bios_mode(), 0x74);
    const int cx = number("M_GETX"), cy = number("M_GETY");
    EXPECT_EQ(cx, 319);
    EXPECT_EQ(cy, GetParam() == pc::Adapter::vga ? 239 : 199);
    expect_arrow(cx - 5, cy - 3);
    EXPECT_EQ(l.m.mouse_driver()->mask(), 0x1F);

    // Moves: the old place comes back, the arrow shows at the new one.
    event(100, 50);
    EXPECT_EQ(number("M_GETX"), 105);
    EXPECT_EQ(number("M_GETY"), 53);
    expect_arrow(100, 50);
    event(100, 50, pc::Mouse::left); // a button alone redraws nothing
    EXPECT_TRUE(flag("M_LEFT"));
    l.call("M_OFF");
    EXPECT_FALSE(flag("M_CURSOR"));
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), bare));
    event(30, 30); // hidden: only the origin moves
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), bare));
    l.call("M_ON");
    expect_arrow(30, 30);

    l.call("M_END");
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), bare));
    EXPECT_EQ(bios_mode(), mode);
    EXPECT_EQ(l.m.mouse_driver()->routine(), pc::far_addr{});
    l.call("M_END"); // a second stop is harmless
    EXPECT_EQ(bios_mode(), mode);
    // The switches stay: the cursor can still be shown where it was.
    l.call("M_ON");
    expect_arrow(30, 30);
    l.call("M_OFF");
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), bare));
}

TEST_P(Mouse, OriginStaysInsideTheLimits) {
    l.call("M_INIT");
    const int x2 = number("H_X2"), y2 = number("H_Y2");
    event(x2 + 1, y2 + 1);
    EXPECT_EQ(number("M_GETX"), x2 - 15 + 5);
    EXPECT_EQ(number("M_GETY"), y2 - 15 + 3);
    event(0, 0);
    EXPECT_EQ(number("M_GETX"), 5);
    EXPECT_EQ(number("M_GETY"), 3);
    // Limits narrower than the cursor: the right and bottom rules win.
    l.call("M_SETLIMIT", {V(100), V(100), V(105), V(110)});
    event(300, 300);
    EXPECT_EQ(number("M_GETX"), 105 - 15 + 5);
    EXPECT_EQ(number("M_GETY"), 110 - 15 + 3);
    const auto before = screen.bytes();
    l.call("M_OFF");
    l.call("M_ON");
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), before));
}

TEST_P(Mouse, ButtonsTogetherMeanTheMiddleOne) {
    l.call("M_INIT");
    event(10, 10, pc::Mouse::left | pc::Mouse::right);
    EXPECT_TRUE(flag("M_LEFT"));
    EXPECT_TRUE(flag("M_RIGHT"));
    EXPECT_TRUE(flag("M_MIDDLE"));
    event(10, 10, pc::Mouse::right);
    EXPECT_FALSE(flag("M_LEFT"));
    EXPECT_FALSE(flag("M_MIDDLE"));
}

TEST_P(Mouse, CompoundDrawingHidesTheCursor) {
    const auto bare = screen.bytes();
    // What the box and the save give on the bare screen.
    l.call("H_XORBOX", {V(320), V(200), V(400), V(300)});
    const auto boxed = screen.bytes();
    l.call("H_XORBOX", {V(320), V(200), V(400), V(300)});

    l.call("M_INIT"); // the cursor sits across the box's left edge
    l.call("H_XORBOX", {V(320), V(200), V(400), V(300)});
    EXPECT_TRUE(flag("M_CURSOR"));
    l.call("M_OFF");
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), boxed));
    l.call("H_XORBOX", {V(320), V(200), V(400), V(300)});
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), bare));

    // A saved area holds the screen without the cursor.
    l.call("M_ON");
    const auto ptr = l.r.rt_mem_alloc(4);
    h_save_rect(l.h, 280, 200, 360, 280, ptr);
    l.call("M_OFF");
    h_fill_rect(l.h, 280, 200, 360, 280, 3);
    h_restore_rect(l.h, 280, 200, 360, 280, [&] {
        const u16 off = u16(ptr[0] | ptr[1] << 8), seg = u16(ptr[2] | ptr[3] << 8);
        return l.host.MK_FP<u8>(seg, off);
    }());
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), bare));
}

TEST_P(Mouse, WithoutADriverNothingShowsAndNothingAnswers) {
    testlib::Library bare_lib{[] {
        auto s = testlib::Library::settings(GetParam());
        s.mouse_driver = false;
        return s;
    }()};
    bare_lib.start();
    testlib::Screen sc{bare_lib};
    sc.scramble();
    const auto bare = sc.bytes();
    const u8 mode = bare_lib.m.memory().read8(pc::bda::linear(pc::bda::video_mode));
    bare_lib.call("M_INIT");
    bare_lib.call("M_ON");
    EXPECT_FALSE(*bare_lib.call("M_GET")->flag());
    EXPECT_FALSE(*bare_lib.call("M_LEFT")->flag());
    EXPECT_FALSE(*bare_lib.call("M_CURSOR")->flag());
    EXPECT_TRUE(testlib::same_bytes(sc.bytes(), bare));
    EXPECT_EQ(bare_lib.m.memory().read8(pc::bda::linear(pc::bda::video_mode)), mode);
    Item c1(-1), c2(-1);
    bare_lib.call("M_SETCOLOR", {V(4), V(5)});
    bare_lib.call("M_GETCOLOR", {Param::by_ref(c1), Param::by_ref(c2)});
    EXPECT_EQ(*c1.num(), -1); // inactive: nothing stored
}

TEST_P(Mouse, CallableParametersAndResults) {
    l.call("M_INIT");
    Item c1, c2;
    l.call("M_SETCOLOR", {V(4)}); // the body keeps its colour
    l.call("M_GETCOLOR", {Param::by_ref(c1), Param::by_ref(c2)});
    EXPECT_EQ(*c1.num(), 4);
    EXPECT_EQ(*c2.num(), 15);
    EXPECT_TRUE(flag("M_CURSOR"));

    Item dx, dy;
    l.call("M_SETPOS", {V(200), V(100)});
    l.call("M_MOTION", {Param::by_ref(dx), Param::by_ref(dy)});
    EXPECT_EQ(*dx.num(), 200); // the first motion: the position itself
    EXPECT_EQ(*dy.num(), 100);
    l.call("M_SETPOS", {V(190), V(130)});
    l.call("M_MOTION", {Param::by_ref(dx), Param::by_ref(dy)});
    EXPECT_EQ(*dx.num(), -10);
    EXPECT_EQ(*dy.num(), 30);
    Item x, y;
    l.call("M_GETPOS", {Param::by_ref(x), Param::by_ref(y)});
    EXPECT_EQ(*x.num(), 190);
    EXPECT_EQ(*y.num(), 130);

    // Limits from non-numbers are the screen's edges; the hot spot goes to
    // their centre.
    l.call("M_SETLIMIT", {V(Item()), V(100), V("x"), V(200)});
    EXPECT_EQ(number("M_GETX"), number("H_X2") / 2);
    EXPECT_EQ(number("M_GETY"), 150);

    // A new shape, hidden: it stays hidden; a short bitmap is padded clear.
    l.call("M_OFF");
    const auto bare = screen.bytes();
    l.call("M_SETSHAPE", {V(0), V(0), V(std::string(32, '\xFF')), V("\xFF")});
    EXPECT_FALSE(flag("M_CURSOR"));
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), bare));
    l.call("M_SETPOS", {V(64), V(64)});
    l.call("M_ON");
    // The outline everywhere (any colour but 0 sets a Hercules pixel).
    EXPECT_EQ(screen.pixel(64 + 15, 64 + 15), GetParam() == pc::Adapter::vga ? 4 : 15);
    EXPECT_EQ(screen.pixel(64 + 3, 64), 15);      // the body's one row
}

INSTANTIATE_TEST_SUITE_P(Adapters, Mouse, ::testing::Values(pc::Adapter::vga, pc::Adapter::hercules));

TEST(MouseHits, ItemEdgesDoNotHit) {
    testlib::Library l;
    l.start();
    l.call("M_INIT");
    const auto lefts = l.r.rt_mem_alloc(8), widths = l.r.rt_mem_alloc(8);
    const auto L = l.host.MK_FP<u16>(lefts.seg(), lefts.off());
    const auto W = l.host.MK_FP<u16>(widths.seg(), widths.off());
    L[0] = 100, W[0] = 50, L[1] = 200, W[1] = 50;
    const struct {
        int x, y, want;
    } cases[] = {{120, 60, 0}, {100, 60, -1}, {101, 60, 0}, {150, 60, -1},
                 {220, 60, 1}, {220, 50, -1}, {220, 70, -1}, {170, 60, -1}};
    for (auto c : cases) {
        m_set_pos(l.h, i16(c.x), i16(c.y));
        EXPECT_EQ(m_hit_items(l.h, L, 50, W, 20, 2), c.want) << c.x << "," << c.y;
    }
    EXPECT_EQ(m_hit_items(l.h, L, 50, W, 20, 0), -1);
}

} // namespace
