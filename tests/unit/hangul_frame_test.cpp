// Frame styles, bevelled boxes and windows, read back from video memory.
#include "hangul_pixels.h"
#include "libs/hangul/effects.h"
#include "libs/hangul/frame.h"
#include "libs/hangul/video.h"

#include <gtest/gtest.h>

namespace {

using namespace hangul;
using rt::Item;
using rt::Param;

using testlib::V;
Param N(long n) {
    return V(Item(double(n)));
}
std::vector<Param> nums(std::initializer_list<long> v) {
    std::vector<Param> p;
    for (long n : v)
        p.push_back(N(n));
    return p;
}

struct Frames : ::testing::TestWithParam<pc::Adapter> {
    testlib::Library l{GetParam()};
    testlib::Screen screen{l};
    bool vga = GetParam() == pc::Adapter::vga;
    Frames() {
        l.start();
        l.call("F_ENGBIG");
        l.call("F_HANGODIK");
    }
    // What a colour's line looks like here: the colour on VGA; on the
    // Hercules card a solid line for bright colours, none for 0 and 8.
    int line(int c) const { return vga ? c : (c == 0 || c == 8) ? 0 : 15; }
    // A pixel that lies in a fill of colour c (0 and 15 are solid on both
    // adapters, and so is 1 on the Hercules card).
    int fill(int c) const { return vga ? c : c == 0 ? 0 : 15; }
    int px(int x, int y) const { return screen.pixel(x, y); }
    // Every pixel of the rectangle has colour c.
    ::testing::AssertionResult all(int x1, int y1, int x2, int y2, int c) const {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (px(x, y) != c)
                    return ::testing::AssertionFailure()
                           << "(" << x << "," << y << ") is " << px(x, y) << ", not " << c;
        return ::testing::AssertionSuccess();
    }
    void window(int x1, int y1, int x2, int y2, const char* title) {
        auto p = nums({x1, y1, x2, y2});
        p.push_back(V(Item(title)));
        l.call("H_WINDOW", std::move(p));
    }
    std::vector<long> style(int i) {
        Item w[4];
        std::vector<Param> p{N(i)};
        for (auto& x : w)
            p.push_back(Param::by_ref(x = Item(-99.0)));
        l.call("H_GETSTYLE", std::move(p));
        std::vector<long> out;
        for (auto& x : w)
            out.push_back(long(*x.num()));
        return out;
    }
};

// Ring r of a bevel from (x1, y1) to (x2, y2): light top and left, dark
// right and bottom, and the top-right and bottom-left corners dark.
void expect_ring(const Frames& f, int x1, int y1, int x2, int y2, int r, int light, int dark) {
    const int mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    EXPECT_EQ(f.px(mx, y1 + r), f.line(light)) << "top of ring " << r;
    EXPECT_EQ(f.px(x1 + r, my), f.line(light)) << "left of ring " << r;
    EXPECT_EQ(f.px(x2 - r, my), f.line(dark)) << "right of ring " << r;
    EXPECT_EQ(f.px(mx, y2 - r), f.line(dark)) << "bottom of ring " << r;
    EXPECT_EQ(f.px(x1 + r, y1 + r), f.line(light)) << "top-left of ring " << r;
    EXPECT_EQ(f.px(x2 - r, y1 + r), f.line(dark)) << "top-right of ring " << r;
    EXPECT_EQ(f.px(x1 + r, y2 - r), f.line(dark)) << "bottom-left of ring " << r;
}

TEST_P(Frames, BevelRingsFollowTheStyle) {
    // Two rings of white over black on a black screen, filled white.
    h_bevel_box(l.h, 40, 40, 140, 90, {15, 15, 0, 2}, true);
    expect_ring(*this, 40, 40, 140, 90, 0, 15, 0);
    expect_ring(*this, 40, 40, 140, 90, 1, 15, 0);
    EXPECT_TRUE(all(42, 42, 138, 88, 15)); // the fill inside the rings
    EXPECT_EQ(px(39, 40), 0);
    EXPECT_EQ(px(141, 90), 0);

    // Thickness 0: the fill alone, or nothing at all.
    h_bevel_box(l.h, 200, 40, 260, 90, {15, 0, 0, 0}, true);
    EXPECT_TRUE(all(200, 40, 260, 90, 15));
    const auto before = screen.bytes();
    h_bevel_box(l.h, 300, 40, 360, 90, {15, 0, 0, 0}, false);
    h_bevel_box(l.h, 300, 40, 360, 90, {15, 15, 15, -3}, false);
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), before));
}

TEST_P(Frames, BevelTooSmallForItsRingsStopsWhereTheyCross) {
    const auto before = screen.bytes();
    h_bevel_box(l.h, 50, 50, 40, 60, {15, 15, 15, 1}, true); // corners the wrong way round
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), before));
    h_bevel_box(l.h, 50, 50, 52, 80, {0, 15, 15, 9}, false);
    EXPECT_TRUE(all(50, 50, 52, 80, 15)); // two rings close the box: no ring wraps round
    EXPECT_EQ(px(49, 50), 0);
    EXPECT_EQ(px(53, 50), 0);
}

TEST_P(Frames, BorderSizesFillAndStyles) {
    const struct {
        std::vector<Param> params;
        bool drawn, filled;
    } cases[] = {
        {nums({0, 0, 7, 100, 2}), false, false},  // narrower than 8 pixels
        {nums({0, 0, 8, 1, 2}), false, false},    // lower than 2
        {nums({0, 0, 8, 2, 2}), true, true},      // the smallest box
        {nums({0, 0, 60, 40, 0}), true, true},    // fill missing: on
        {nums({0, 0, 60, 40, 0, 0}), true, true}, // numeric: on
        {nums({0, 0, 60, 40, -1}), false, false}, // no such style
        {nums({0, 0, 60, 40, 20}), false, false},
    };
    for (const auto& c : cases) {
        testlib::Library one{GetParam()};
        one.start();
        testlib::Screen s{one};
        const auto before = s.bytes();
        one.call("H_BORDER", c.params);
        EXPECT_EQ(s.bytes() != before, c.drawn) << c.params.size() << " params";
        if (c.filled && *c.params[4].value.num() == 0) {
            EXPECT_EQ(s.pixel(30, 20), 15); // style 0 fills white
        }
    }
    auto rings_only = nums({20, 20, 80, 60, 0});
    rings_only.push_back(V(Item(false)));
    l.call("H_BORDER", rings_only);
    EXPECT_EQ(px(50, 40), 0); // not filled
    EXPECT_EQ(px(20, 40), 0); // style 0: black lines on black
    l.call("H_BORDER", nums({20, 70, 80, 110, 2}));
    expect_ring(*this, 20, 70, 80, 110, 0, 15, 8);
    if (vga) {
        EXPECT_EQ(px(50, 90), 7);
    }
}

TEST_P(Frames, NewStylesFillTheTableThenAreRefused) {
    for (long want = 8; want <= 19; ++want)
        EXPECT_EQ(*l.call("H_NEWSTYLE", nums({want, 1, 2, 3}))->num(), want);
    EXPECT_EQ(*l.call("H_NEWSTYLE", nums({1, 1, 1, 1}))->num(), -1);
    EXPECT_EQ(style(19), (std::vector<long>{19, 1, 2, 3}));
    EXPECT_EQ(style(2), (std::vector<long>{7, 15, 8, 1}));
    EXPECT_EQ(style(6), (std::vector<long>{7, 0, 15, 2}));
    l.call("H_SETSTYLE", nums({0, 1, 2, 3, 4}));
    EXPECT_EQ(style(0), (std::vector<long>{1, 2, 3, 4}));
    // Outside the table nothing is stored or changed.
    EXPECT_EQ(style(20), (std::vector<long>{-99, -99, -99, -99}));
    EXPECT_EQ(style(-1), (std::vector<long>{-99, -99, -99, -99}));
    l.call("H_SETSTYLE", nums({-1, 9, 9, 9, 9}));
    l.call("H_SETSTYLE", nums({20, 9, 9, 9, 9}));
    EXPECT_EQ(style(0), (std::vector<long>{1, 2, 3, 4}));
    EXPECT_EQ(style(19), (std::vector<long>{19, 1, 2, 3}));
}

TEST_P(Frames, TitleColoursSetAndRead) {
    Item fg(-1.0), bar(-1.0);
    l.call("H_GETTCOLO", {Param::by_ref(fg), Param::by_ref(bar)});
    EXPECT_EQ(*fg.num(), 15);
    EXPECT_EQ(*bar.num(), 8);
    l.call("H_TCOLOR", nums({14}));
    l.call("H_GETTCOLO", {Param::by_ref(fg)});
    EXPECT_EQ(*fg.num(), 14);
    EXPECT_EQ(h_title_bar(l.h), 0); // a missing parameter sets 0
}

TEST_P(Frames, WindowFrameTitleBarBoxesAndClient) {
    l.call("H_TCOLOR", nums({15, 1}));
    window(100, 100, 300, 200, "AB");
    EXPECT_EQ(h_win_x1(l.h), 100);
    EXPECT_EQ(h_win_y1(l.h), 100);
    EXPECT_EQ(h_win_x2(l.h), 300);
    EXPECT_EQ(h_win_y2(l.h), 200);
    expect_ring(*this, 100, 100, 300, 200, 0, 15, 8); // outer bevel
    // The inner bevel, sunken; its top row lies under the title boxes and bar.
    EXPECT_EQ(px(108, 150), line(8));
    EXPECT_EQ(px(292, 150), line(15));
    EXPECT_EQ(px(200, 192), line(15));
    // Title box 1 from x 108 and title box 2 to x 292; the bar's own
    // lines stand on their inner edges (124 light, 276 dark).
    EXPECT_EQ(px(108, 118), line(15));
    EXPECT_EQ(px(116, 108), line(15));
    EXPECT_EQ(px(116, 128), line(8));
    EXPECT_EQ(px(292, 118), line(8));
    EXPECT_EQ(px(284, 128), line(8));
    EXPECT_EQ(px(124, 118), line(15));
    EXPECT_EQ(px(276, 118), line(8));
    EXPECT_EQ(px(124 + 1, 108), line(15));         // the bar's top row
    EXPECT_EQ(px(150, 128), line(8));              // and its bottom row
    EXPECT_TRUE(all(125, 109, 191, 127, fill(1))); // bar left of the title
    EXPECT_TRUE(all(113, 133, 287, 187, 15));      // client area, white
    EXPECT_EQ(px(112, 150), 0);                    // inside a black line
    EXPECT_EQ(px(200, 132), 0);
    if (vga) {
        EXPECT_EQ(px(104, 150), 7); // the left band
        EXPECT_EQ(px(115, 118), 7); // title box 1 filled grey (no marks)
        // "AB" from x 192, its glyphs in rows 110-125, white on the blue bar.
        int white = 0;
        for (int y = 110; y < 126; ++y)
            for (int x = 192; x < 208; ++x)
                white += px(x, y) == 15;
        EXPECT_GT(white, 20);
        EXPECT_TRUE(all(208, 109, 275, 127, 1));
    }
    // H_SETSTYLE on the working styles: the next frame has a two-ring inner
    // bevel, and style 3 keeps its other words.
    l.call("H_SETSTYLE", nums({3, 7, 8, 15, 2}));
    window(320, 100, 520, 200, "");
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(px(328 + r, 150), line(8));
        EXPECT_EQ(px(512 - r, 150), line(15));
        EXPECT_EQ(px(420, 192 - r), line(15));
    }
    EXPECT_EQ(style(3), (std::vector<long>{7, 8, 15, 2}));
    EXPECT_EQ(style(4), (std::vector<long>{1, 15, 8, 1}));
}

TEST_P(Frames, WindowMarksTheTitleBoxes) {
    l.call("H_MARKINIT");
    window(100, 100, 300, 200, "");
    // The raised mark: white at its top-left, black at the right of row 0.
    EXPECT_EQ(px(108, 108), 15);
    EXPECT_EQ(px(108 + 15, 108), 0);
    EXPECT_EQ(px(276, 108), 15);
    EXPECT_EQ(px(276 + 15, 108), 0);
}

TEST_P(Frames, WindowClearsItsClient) {
    window(100, 100, 300, 200, "");
    h_set_text_bg(l.h, 1);
    l.call("H_WINCLS");
    EXPECT_TRUE(all(113, 133, 287, 187, fill(1)));
    for (auto [x, y] : {std::pair{112, 133}, {113, 132}, {113, 188}, {288, 150}})
        EXPECT_EQ(px(x, y), 0) << x << "," << y; // the client's black line stays
    const int bg = fill(1);
    const struct {
        std::vector<Param> params;
        int x1, y1, x2, y2, colour;
    } cases[] = {
        {nums({15}), 113, 133, 287, 187, 15},                    // the current window
        {nums({0, 0}), 113, 133, 287, 187, bg},                  // two: text background
        {nums({10, 10, 100, 90}), 23, 43, 87, 77, bg},           // four: text background
        {nums({10, 10, 100, 90, 15}), 23, 43, 87, 77, 15},       // five: parameter 5
        {nums({400, 10, 500, 90, 15, 0}), 413, 43, 487, 77, 15}, // six: as five
    };
    for (const auto& c : cases) {
        l.call("H_WINCLS", c.params);
        EXPECT_TRUE(all(c.x1, c.y1, c.x2, c.y2, c.colour)) << c.params.size() << " params";
    }
    EXPECT_EQ(px(22, 43), 0);
    EXPECT_EQ(px(88, 77), 0);
}

TEST_P(Frames, WindowLinesAtScaleOneAndTheFactorsComeBack) {
    f_set_scale_w(l.h, 2);
    f_set_scale_h(l.h, 3);
    f_set_attr_wide(l.h, 8);
    const far_ptr<char> text = l.r.far_copy(std::string("XX") + '\0');
    const far_ptr<char> none = l.r.far_copy(std::string(1, '\0'));
    const far_ptr<char> lines[] = {text, text, none, text};
    h_set_text_fg(l.h, 0);
    h_window_draw(l.h, 100, 100, 300, 250, far_ptr<char>{}, lines);
    EXPECT_EQ(f_scale_w(l.h), 2);
    EXPECT_EQ(f_scale_h(l.h), 3);
    EXPECT_EQ(f_attr_wide(l.h), 8);
    // Two lines at rows 138 and 154, 16 pixels wide: the third is the end.
    auto ink = [&](int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += px(x, y) == 0;
        return n;
    };
    EXPECT_GT(ink(116, 138, 131, 153), 10);
    EXPECT_GT(ink(116, 154, 131, 169), 10);
    EXPECT_EQ(ink(132, 138, 160, 169), 0); // scale 1: two bytes, 16 pixels
    EXPECT_EQ(ink(116, 170, 200, 237), 0);

    // A list that begins with the empty text draws none.
    const far_ptr<char> empty_first[] = {none, text};
    h_window_draw(l.h, 320, 100, 520, 250, far_ptr<char>{}, empty_first);
    EXPECT_EQ(ink(333, 133, 507, 237), 0);
}

TEST_P(Frames, NarrowWindowsStayInsideTheirRectangle) {
    // A window too narrow for its title bar and too low for its client,
    // and a title longer than its bar: nothing outside the rectangle, the
    // title only between the title boxes.
    for (const auto& [x2, y2] :
         {std::pair{130, 140}, std::pair{140, 200}, std::pair{100, 100}, std::pair{300, 110}}) {
        testlib::Library one{GetParam()};
        one.start();
        one.call("F_ENGBIG");
        testlib::Screen s{one};
        auto p = nums({100, 100, x2, y2});
        p.push_back(V(Item("A long title that never fits")));
        one.call("H_WINDOW", std::move(p));
        for (int y = 90; y < 220; ++y)
            for (int x = 0; x < 640; ++x)
                if (x < 100 || x > x2 || y < 100 || y > y2) {
                    ASSERT_EQ(s.pixel(x, y), 0) << x << "," << y << " for " << x2 << "x" << y2;
                }
    }
    window(100, 300, 250, 400, "A long title that never fits");
    for (int y = 300; y <= 400; ++y) {
        EXPECT_EQ(px(99, y), 0);
        EXPECT_EQ(px(251, y), 0);
    }
    if (vga) { // the title keeps out of both title boxes
        EXPECT_TRUE(all(109, 309, 123, 327, 7));
        EXPECT_TRUE(all(227, 309, 241, 327, 7));
    }
}

TEST_P(Frames, AWorkingStyleAsTheFrameStyleKeepsItsWords) {
    // Style 3 framing the window: the inner bevel borrows its colours from
    // the frame style, that is from itself, and gives them back.
    h_set_frame_style(l.h, 3);
    window(100, 100, 300, 200, "");
    EXPECT_EQ(style(3), (std::vector<long>{7, 8, 15, 1}));
    EXPECT_EQ(px(200, 100), line(8));  // sunken outside
    EXPECT_EQ(px(108, 150), line(15)); // raised inside
    h_set_frame_style(l.h, 99);        // no such style: the window frame's own
    window(320, 100, 520, 200, "");
    EXPECT_EQ(px(420, 100), line(15));
    EXPECT_EQ(px(520, 150), line(8));
}

INSTANTIATE_TEST_SUITE_P(Adapters, Frames,
                         ::testing::Values(pc::Adapter::vga, pc::Adapter::hercules));

} // namespace
