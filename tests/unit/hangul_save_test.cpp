// Saved screen areas, pictures and XOR figures on both adapters, checked
// over the whole of video memory so that a stray write shows.
#include "hangul_pixels.h"
#include "libs/hangul/image.h"
#include "libs/hangul/save.h"
#include "libs/hangul/video.h"
#include "libs/hangul/xor.h"
#include "tests/support/host_tree.h"

#include <gtest/gtest.h>

namespace {

using namespace hangul;
using rt::Item;
using rt::Param;

using testlib::V;

struct Areas : ::testing::TestWithParam<pc::Adapter> {
    testing_support::Tree tree;
    testlib::Library l{settings()};
    testlib::Screen screen{l};

    pc::MachineSettings settings() {
        auto s = testlib::Library::settings(GetParam());
        s.dos.mounts.push_back({'C', tree.root()});
        return s;
    }
    Areas() {
        l.start();
        screen.scramble();
    }
    far_ptr<u8> cell() { // room for one far pointer
        auto p = l.r.rt_mem_alloc(4);
        for (int i = 0; i < 4; ++i) p[i] = 0;
        return p;
    }
};

struct Rect {
    i16 x1, y1, x2, y2;
};
// Inside one byte column, two neighbouring columns, wide unaligned, the
// whole screen's top rows.
const Rect rects[] = {{3, 5, 6, 9}, {7, 0, 8, 3}, {13, 40, 250, 77}, {0, 0, 639, 15}};

TEST_P(Areas, SaveRestoreRoundTripsAndRepeats) {
    for (Rect r : rects) {
        SCOPED_TRACE(r.x1);
        const auto before = screen.bytes();
        const auto ptr = cell();
        h_save_rect(l.h, r.x1, r.y1, r.x2, r.y2, ptr);
        ASSERT_TRUE(h_load_far(l.h, ptr));
        // Nothing is drawn by the save itself.
        EXPECT_TRUE(testlib::same_bytes(screen.bytes(), before));
        for (int round = 0; round < 2; ++round) {
            h_fill_rect(l.h, r.x1, r.y1, r.x2, r.y2, u16(round ? 0 : 9));
            h_restore_rect(l.h, r.x1, r.y1, r.x2, r.y2, h_load_far(l.h, ptr));
            EXPECT_TRUE(testlib::same_bytes(screen.bytes(), before));
        }
        h_free_saved(l.h, ptr);
        EXPECT_FALSE(h_load_far(l.h, ptr));
        h_free_saved(l.h, ptr); // a second free finds nothing to free
    }
}

TEST_P(Areas, ScreenIntoStringsAndBack) {
    const Rect r{21, 30, 117, 61};
    const u16 size = h_image_size(l.h, r.x1, r.y1, r.x2, r.y2);
    const int n = GetParam() == pc::Adapter::vga ? 4 : 1;
    Item arr = Item::array(rt::Array(std::size_t(n), Item(std::string(size, ' '))));
    const auto before = screen.bytes();
    auto area = [&](const char* f) {
        l.call(f, {V(r.x1), V(r.y1), V(r.x2), V(r.y2), Param::by_ref(arr)});
    };
    area("_H_SAVESCR");
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), before));
    h_fill_rect(l.h, 0, 0, 639, 399, 5);
    area("H_RESTSCR");
    // Only the area came back.
    for (int y = r.y1 - 1; y <= r.y2 + 1; ++y)
        for (int x = r.x1 - 1; x <= r.x2 + 1; x += 3) {
            const bool in = x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
            if (!in) {
                ASSERT_EQ(screen.pixel(x, y), GetParam() == pc::Adapter::vga ? 5 : 15);
            }
        }
    h_fill_rect(l.h, 0, 0, 639, 399, 5);
    screen.scramble();
    area("H_RESTSCR");
    area("_H_SAVESCR");
    const auto again = screen.bytes();
    h_fill_rect(l.h, r.x1, r.y1, r.x2, r.y2, 0);
    area("H_RESTSCR");
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), again));
}

TEST_P(Areas, StringsTooShortForTheAreaAreLeftAlone) {
    Item arr = Item::array(rt::Array(4, Item(std::string(10, 'a'))));
    const auto before = screen.bytes();
    l.call("_H_SAVESCR", {V(0), V(0), V(639), V(99), Param::by_ref(arr)});
    EXPECT_EQ(*(*arr.elements())[0].str(), std::string(10, 'a'));
    l.call("H_RESTSCR", {V(0), V(0), V(639), V(99), Param::by_ref(arr)});
    l.call("H_RESTSCR", {V(0), V(0), V(639), V(99), V(3)});
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), before));
}

TEST_P(Areas, XorFiguresDrawnTwiceRestoreTheScreen) {
    struct Case {
        const char* f;
        std::vector<Param> args;
    };
    const Case cases[] = {
        {"H_XORBOX", {V(10), V(20), V(100), V(50)}},
        {"H_XORBOX", {V(10), V(20), V(100), V(50), V(6)}},
        {"H_CURSORXY", {V(40), V(32), V(15), V(true)}},
        {"H_CURSORRC", {V(2), V(3), V(9)}},
    };
    const auto before = screen.bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        l.call(c.f, c.args);
        EXPECT_FALSE(testlib::same_bytes(screen.bytes(), before));
        l.call(c.f, c.args);
        EXPECT_TRUE(testlib::same_bytes(screen.bytes(), before));
    }
}

using AreasVga = Areas;

TEST_P(AreasVga, XorFiguresCoverTheirPixels) {
    struct Case {
        const char* f;
        std::vector<Param> args;
        Rect r; // the pixels inverted (a box: its outline but the corners)
        int colour;
        bool box;
    };
    const Case cases[] = {
        {"H_XORBOX", {V(10), V(20), V(30), V(28)}, {10, 20, 30, 28}, 15, true},
        {"H_CURSORXY", {V(40), V(32), V(6), V(true)}, {40, 41, 55, 47}, 6, false},
        {"H_CURSORXY", {V(40), V(32), V(6)}, {40, 41, 47, 47}, 6, false},
        {"H_CURSORRC", {V(2), V(3), V(15)}, {24, 41, 31, 47}, 15, false},
        {"H_CURSORRC", {V(2), V(3), V(15), V(true)}, {24, 41, 39, 47}, 15, false},
        {"H_CURSORRC", {V(2), V(3), V(0)}, {24, 41, 39, 47}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        screen.scramble();
        int want[60][80];
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) want[y][x] = screen.pixel(x, y);
        l.call(c.f, c.args);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                bool in = x >= c.r.x1 && x <= c.r.x2 && y >= c.r.y1 && y <= c.r.y2;
                if (c.box) {
                    const bool edge_x = x == c.r.x1 || x == c.r.x2, edge_y = y == c.r.y1 || y == c.r.y2;
                    in = in && (edge_x != edge_y);
                }
                ASSERT_EQ(screen.pixel(x, y), in ? want[y][x] ^ c.colour : want[y][x])
                    << x << "," << y;
            }
    }
}

// An image file: 31 bytes of header, width units, height, the pixels.
std::string image_file(int units, int rows, const std::vector<u8>& px) {
    std::string s(31, 'h');
    s += char(units);
    s += char(rows);
    s.append(px.begin(), px.end());
    return s;
}

TEST_P(Areas, ImagesDrawPixelByPixelThroughTheColourMap) {
    // One unit wide: pixel j of row i has colour (i + j) % 16.
    std::vector<u8> px;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) px.push_back(u8(((i + 2 * j) % 16) << 4 | (i + 2 * j + 1) % 16));
    tree.file("PIC.IMG", image_file(1, 3, px));
    const bool vga = GetParam() == pc::Adapter::vga;
    for (bool normal : {true, false}) {
        SCOPED_TRACE(normal);
        screen.scramble();
        std::vector<int> ring;
        for (int x = 100; x <= 109; ++x)
            for (int y : {6, 10}) ring.push_back(screen.pixel(x, y));
        for (int y = 7; y <= 9; ++y)
            for (int x : {100, 109}) ring.push_back(screen.pixel(x, y));
        l.call("H_PUTIMAGE", {V(101), V(7), V("C:\\PIC.IMG"), V(normal)});
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 8; ++j) {
                int c = (i + j) % 16;
                // On Hercules the black and white picture goes through the
                // map too, and any colour but 0 sets a pixel.
                if (!vga) c = normal && mono_bright[c] < 32 ? 0 : 15;
                else if (!normal) c ^= 8;
                ASSERT_EQ(screen.pixel(101 + j, 7 + i), c) << j << "," << i;
            }
        std::vector<int> after;
        for (int x = 100; x <= 109; ++x)
            for (int y : {6, 10}) after.push_back(screen.pixel(x, y));
        for (int y = 7; y <= 9; ++y)
            for (int x : {100, 109}) after.push_back(screen.pixel(x, y));
        EXPECT_EQ(after, ring);
    }
}

using AreasHerc = Areas;

TEST_P(AreasHerc, ColoursTurnBlackOrWhiteByBrightness) {
    const std::pair<int, int> cases[] = {{7, 15}, {9, 0}, {12, 15}, {6, 0}, {0, 0}, {15, 15}};
    std::vector<u8> px;
    for (auto [c, _] : cases) px.push_back(u8(c << 4 | c));
    px.resize(4);
    px.insert(px.end(), {u8(cases[4].first << 4 | cases[4].first), u8(cases[5].first << 4 | cases[5].first), 0, 0});
    tree.file("BW.IMG", image_file(1, 2, px));
    h_fill_rect(l.h, 0, 0, 100, 100, 0);
    l.call("H_PUTIMAGE", {V(0), V(0), V("C:\\BW.IMG")});
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(screen.pixel(2 * (k % 4), k / 4), cases[k].second) << "colour " << cases[k].first;
}

TEST_P(Areas, ImageDimensionsFromTheFileHeader) {
    tree.file("BIG.IMG", image_file(10, 200, std::vector<u8>(8000, 0x12)));
    tree.file("STUB.IMG", std::string(20, 'x'));
    Item w(7), h(8);
    l.call("H_IMGDIM", {V("C:\\BIG.IMG"), Param::by_ref(w), Param::by_ref(h)});
    EXPECT_EQ(*w.num(), 80);
    EXPECT_EQ(*h.num(), 200);
    for (const char* none : {"C:\\NONE.IMG", "C:\\STUB.IMG"}) {
        Item w2(7), h2(8);
        l.call("H_IMGDIM", {V(none), Param::by_ref(w2), Param::by_ref(h2)});
        EXPECT_EQ(*w2.num(), 7);
        EXPECT_EQ(*h2.num(), 8);
    }
    // A missing file draws nothing; a short one draws its missing rows black.
    const auto before = screen.bytes();
    l.call("H_PUTIMAGE", {V(0), V(0), V("C:\\NONE.IMG")});
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), before));
    tree.file("SHORT.IMG", image_file(1, 2, {0xFF, 0xFF, 0xFF, 0xFF}));
    l.call("H_PUTIMAGE", {V(300), V(300), V("C:\\SHORT.IMG")});
    EXPECT_EQ(screen.pixel(300, 300), 15);
    EXPECT_EQ(screen.pixel(307, 301), 0);
}

// The marks as the frame's title boxes show them, in the rows of their
// description: a run of equal rows is one line. X colour 15, o colour 7
// (white on Hercules), . colour 0.
struct MarkRows {
    int first, last;
    const char *raised, *pressed;
};
constexpr MarkRows mark_rows[] = {
    {0, 0, "XXXXXXXXXXXXXXX.", "................"},
    {1, 1, "XXXXXXXXXXXXXX..", "...............X"},
    {2, 2, "XXoooooooooooo..", "..ooooooooooooXX"},
    {3, 3, "XXoXXXXXXXXX.o..", "..o..........oXX"},
    {4, 4, "XXoXXXXXXXX..o..", "..o.........XoXX"},
    {5, 14, "XXoXXoooooo..o..", "..o..ooooooXXoXX"},
    {15, 15, "XXoX.........o..", "..o..XXXXXXXXoXX"},
    {16, 16, "XXo..........o..", "..o.XXXXXXXXXoXX"},
    {17, 17, "XXoooooooooooo..", "..ooooooooooooXX"},
    {18, 18, "X...............", "..XXXXXXXXXXXXXX"},
    {19, 19, "................", ".XXXXXXXXXXXXXXX"},
};

// Row y of the raised (or pressed) mark.
const char* mark_row(int y, bool pressed) {
    for (const MarkRows& r : mark_rows)
        if (y >= r.first && y <= r.last) return pressed ? r.pressed : r.raised;
    return "";
}

TEST_P(Areas, MarksDrawOnlyWhileBuilt) {
    const bool vga = GetParam() == pc::Adapter::vga;
    const auto before = screen.bytes();
    h_draw_mark2(l.h, 40, 40);
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), before));
    l.call("H_MARKINIT");
    void (*const draw[4])(hlib&, i16, i16) = {h_draw_mark1, h_draw_mark2, h_draw_mark3, h_draw_mark4};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n + 1);
        draw[n](l.h, i16(40 + 20 * n), 41);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 16; ++x) {
                const char c = mark_row(y, n % 2 != 0)[x];
                const int want = c == 'X' ? 15 : c == 'o' ? (vga ? 7 : 15) : 0;
                ASSERT_EQ(screen.pixel(40 + 20 * n + x, 41 + y), want) << x << "," << y;
            }
    }
    l.call("H_MARKEND");
    screen.scramble();
    const auto later = screen.bytes();
    h_draw_mark2(l.h, 40, 40);
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), later));
}

INSTANTIATE_TEST_SUITE_P(Adapters, Areas, ::testing::Values(pc::Adapter::vga, pc::Adapter::hercules));
INSTANTIATE_TEST_SUITE_P(Vga, AreasVga, ::testing::Values(pc::Adapter::vga));
INSTANTIATE_TEST_SUITE_P(Hercules, AreasHerc, ::testing::Values(pc::Adapter::hercules));

} // namespace
