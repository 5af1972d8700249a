// The terminal's entries behind the run time's console functions: limits
// and positions in cell and pixel coordinates, writes with the colour swap,
// the buffer's limit and the trailing lead byte, scrolls and boxes in video
// memory on both adapters, and the same functions on the text screen.
#include "hangul_pixels.h"
#include "libs/hangul/gt_entries.h"
#include "libs/hangul/video.h"
#include "libs/menu_runtime/console.h"

#include <gtest/gtest.h>

namespace {

using rt::Item;
using rt::Param;

struct Terminal : ::testing::TestWithParam<pc::Adapter> {
    testlib::Library l{GetParam()};
    testlib::Screen screen{l};
    Terminal() {
        l.start();
        l.call("F_HANGODIK");
        l.call("F_ENGBIG");
    }
    bool vga() const { return GetParam() == pc::Adapter::vga; }
    int num(const char* f, std::vector<Param> p = {}) {
        return int(*l.call(f, std::move(p))->num());
    }
    static Param n(int v) { return Param{Item(v)}; }
    static Param s(const char* v) { return Param{Item(v)}; }
    // Colours as the adapter shows them (Hercules: 0 off, anything else on).
    int shown(int c) const { return vga() ? c : (c ? 15 : 0); }
};

TEST_P(Terminal, LimitsInCellsAndPixels) {
    EXPECT_EQ(num("MAXROW"), vga() ? 30 : 25);
    EXPECT_EQ(num("MAXCOL"), 80);
    EXPECT_FALSE(*l.call("H_SETGTXY", {Param{Item(true)}})->flag());
    EXPECT_EQ(num("MAXROW"), vga() ? 479 : 399);
    EXPECT_EQ(num("MAXCOL"), 639);
    // Without a logical the flag only comes back.
    EXPECT_TRUE(*l.call("H_SETGTXY")->flag());
    EXPECT_TRUE(*l.call("H_SETGTXY", {n(0)})->flag());
    EXPECT_TRUE(*l.call("H_SETGTXY", {Param{Item(false)}})->flag());
    EXPECT_FALSE(*l.call("H_SETGTXY")->flag());
    EXPECT_EQ(num("MAXROW"), vga() ? 30 : 25);
}

TEST_P(Terminal, PositionsInCellsAndPixels) {
    l.call("SETPOS", {n(2), n(3)});
    EXPECT_EQ(l.h.text.text_x, 24);
    EXPECT_EQ(l.h.text.text_y, 32);
    l.h.text.text_x = 13;
    l.h.text.text_y = 31;
    EXPECT_EQ(num("ROW"), 1);
    EXPECT_EQ(num("COL"), 1);
    l.call("DEVPOS", {n(4), n(5)});
    EXPECT_EQ(l.h.text.text_x, 40);
    EXPECT_EQ(l.h.text.text_y, 64);
    l.call("H_SETGTXY", {Param{Item(true)}});
    l.call("SETPOS", {n(100), n(50)});
    EXPECT_EQ(l.h.text.text_x, 100);
    EXPECT_EQ(l.h.text.text_y, 50);
    EXPECT_EQ(num("ROW"), 100);
    EXPECT_EQ(num("COL"), 50);
}

TEST_P(Terminal, PixelModeWritesAtPixelsWhileScrollsAndBoxesStayInCells) {
    EXPECT_EQ(*l.call("ISCOLOR")->flag(), vga());
    l.call("H_SETGTXY", {Param{Item(true)}});
    l.call("SETPOS", {n(101), n(53)});
    l.call("DISPOUT", {s("_")});
    EXPECT_EQ(screen.pixel(101, 53), shown(15)); // the cell's background
    EXPECT_EQ(screen.pixel(100, 53), 0);
    EXPECT_EQ(l.h.text.text_x, 109);
    EXPECT_EQ(l.h.text.text_y, 53);
    screen.scramble();
    l.call("SCROLL", {n(1), n(1), n(2), n(2), n(0)});
    for (auto [x, y] : {std::pair{8, 16}, {23, 47}})
        EXPECT_EQ(screen.pixel(x, y), shown(15));
    l.call("DISPBOX", {n(3), n(3), n(4), n(4), n(1)});
    EXPECT_EQ(screen.pixel(24, 48), shown(0));
    EXPECT_EQ(screen.pixel(25, 49), shown(15));
}

// Every buffer an entry or a console function takes is given back.
TEST_P(Terminal, CallsGiveBackTheMemoryTheyTake) {
    l.call("DISPOUT", {s("x")}); // the renderer's own buffers stay from the first text
    const auto held = l.r.fixed().held();
    l.call("SETPOS", {n(2), n(2)});
    l.call("DISPOUT", {s("ab\xB0")});
    l.call("QQOUT", {s("cd"), n(5)});
    l.call("QOUT", {s("ef")});
    EXPECT_EQ(num("ROW"), 3);
    l.call("SCROLL", {n(0), n(0), n(3), n(3), n(1)});
    l.call("DISPBOX", {n(5), n(5), n(8), n(20), n(2)});
    hangul::gt_rep_char(l.h, 1, 1, '*', 300);
    l.m.keyboard().store(0x011B);
    l.call("ALERT", {s("x")});
    EXPECT_EQ(l.r.fixed().held(), held);
}

TEST_P(Terminal, WritesTakeTheConsoleColoursUnderAForegroundWithoutBlue) {
    struct Case {
        const char* colour;
        int bg; // the cell's background as drawn
    };
    // Text colours 0 on 15, console colours 15 on 0.
    const Case cases[] = {{"W/N", 15}, {"B/N", 15},  {"BG+/N", 15}, {"R/N", 0},
                          {"N/W", 0},  {"GR+/B", 0}, {"G/N", 0}};
    for (const Case& c : cases) {
        l.call("SETCOLOR", {s(c.colour)});
        l.call("SETPOS", {n(3), n(10)});
        l.call("DISPOUT", {s("_")});
        EXPECT_EQ(screen.pixel(80, 48), shown(c.bg)) << c.colour;
        EXPECT_EQ(l.h.text_fg, 0);
        EXPECT_EQ(l.h.text_bg, 15);
        EXPECT_EQ(l.h.text.text_x, 88);
    }
    EXPECT_EQ(l.call("SETCOLOR")->str() ? *l.call("SETCOLOR")->str() : "", "G/N");
    // Console output keeps the text colours whatever the run time's colour.
    l.h.text_fg = 12;
    l.h.con_fg = 10;
    l.call("SETCOLOR", {s("R/N")});
    l.call("SETPOS", {n(5), n(0)});
    l.call("QQOUT", {s("_")});
    int text = 0, con = 0;
    for (int y = 80; y < 96; ++y)
        for (int x = 0; x < 8; ++x) {
            text += screen.pixel(x, y) == shown(12);
            con += vga() && screen.pixel(x, y) == 10;
        }
    EXPECT_GT(text, 0);
    EXPECT_EQ(con, 0);
}

TEST_P(Terminal, TrailingLeadByteIsABlankAndEmptyWritesDrawNothing) {
    l.call("SCROLL");
    l.call("SETPOS", {n(1), n(0)});
    l.call("DISPOUT", {s("A\xB0")});
    const int after = l.h.text.text_x;
    const auto cut = screen.bytes();
    l.call("SCROLL");
    l.call("SETPOS", {n(1), n(0)});
    l.call("DISPOUT", {s("A ")});
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), cut));
    EXPECT_EQ(after, 16);
    const auto before = screen.bytes();
    l.call("DISPOUT", {s("")});
    l.call("QQOUT", {s("")});
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), before));
    EXPECT_EQ(l.h.text.text_x, 16);
}

TEST_P(Terminal, TextsAndRepeatsAreCutToTheBuffer) {
    const struct {
        std::size_t length;
        int end_x;
    } cases[] = {{128, 128 * 8}, {129, 129 * 8}, {130, 129 * 8}, {400, 129 * 8}};
    for (const auto& c : cases) {
        const std::string text(c.length, 'x');
        l.call("SETPOS", {n(0), n(0)});
        l.call("QQOUT", {Param{Item(text)}});
        EXPECT_EQ(l.h.text.text_x, c.end_x) << c.length;
        l.call("SETPOS", {n(0), n(0)});
        l.call("DISPOUT", {Param{Item(text)}});
        EXPECT_EQ(l.h.text.text_x, c.end_x) << c.length;
        hangul::gt_rep_char(l.h, 0, 0, '-', hangul::u16(c.length));
        EXPECT_EQ(l.h.text.text_x, c.end_x) << c.length;
    }
}

TEST_P(Terminal, ScrollsMoveClearAndStayInsideTheArea) {
    screen.scramble();
    const auto cell = [&](int row, int col) { return screen.pixel(col * 8 + 3, row * 16 + 5); };
    const int below = cell(4, 3), outside = cell(1, 6);
    // Up by 2: row 4's pixels reach row 2.
    l.call("SCROLL", {n(1), n(1), n(4), n(5), n(2)});
    EXPECT_EQ(cell(2, 3), below);
    EXPECT_EQ(cell(4, 3), shown(15));
    EXPECT_EQ(cell(1, 6), outside);
    // Counts past the rows clear the area, up or down.
    for (int count : {4, 5, 3000, -3000, 0}) {
        screen.scramble();
        const int out = cell(5, 3);
        l.call("SCROLL", {n(1), n(1), n(4), n(5), n(count)});
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 5; ++c)
                ASSERT_EQ(cell(r, c), shown(15)) << count;
        EXPECT_EQ(cell(5, 3), out) << count;
    }
    // The whole screen, with the run time's row and column limits as the corner.
    screen.scramble();
    l.call("SCROLL");
    EXPECT_EQ(screen.pixel(639, vga() ? 479 : 399), shown(15));
}

TEST_P(Terminal, LineOutputMovesDownAndScrollsAtTheLastRow) {
    const int last = vga() ? 29 : 24;
    l.call("SETPOS", {n(3), n(7)});
    l.call("QOUT", {s("a")});
    EXPECT_EQ(num("ROW"), 4);
    EXPECT_EQ(num("COL"), 1);
    // A mark on the last row moves up when the next line starts.
    l.call("SCROLL");
    hangul::h_fill_rect(l.h, 0, hangul::i16(last * 16), 7, hangul::i16(last * 16 + 15), 4);
    l.call("SETPOS", {n(last), n(5)});
    l.call("QOUT", {s("")});
    EXPECT_EQ(num("ROW"), last);
    EXPECT_EQ(num("COL"), 0);
    EXPECT_EQ(screen.pixel(3, (last - 1) * 16 + 3), shown(4));
    EXPECT_EQ(screen.pixel(3, last * 16 + 3), shown(15));
}

TEST_P(Terminal, BoxesAreFilledAndOutlinedInTheTextColours) {
    l.h.text_fg = 9;
    l.h.text_bg = 1;
    screen.scramble();
    for (int kind : {1, 2}) {
        l.call("DISPBOX", {n(2), n(2), n(5), n(10), n(kind)});
        const int x1 = 16, y1 = 32, x2 = 87, y2 = 95;
        for (auto [x, y] : {std::pair{x1, y1}, {x2, y2}, {x1, y2}, {x2, y1}, {50, y1}, {x1, 60}})
            EXPECT_EQ(screen.pixel(x, y), shown(9));
        EXPECT_EQ(screen.pixel(x1 + 1, y1 + 1), shown(1));
        EXPECT_EQ(screen.pixel(x2 - 1, y2 - 1), shown(1));
    }
}

TEST_P(Terminal, AlertAnswersKeysInGraphicsMode) {
    const struct {
        std::vector<pc::u16> keys;
        int answer;
    } cases[] = {
        {{0x1C0D}, 1}, {{0x4D00, 0x1C0D}, 2}, {{0x4D00, 0x4D00, 0x4D00, 0x4B00, 0x1C0D}, 1},
        {{0x011B}, 0}, {{0x1F73}, 2}, // 's', the first letter of "Save"
    };
    for (const auto& c : cases) {
        for (pc::u16 k : c.keys)
            l.m.keyboard().store(k);
        const Item options = Item::array({Item("Quit"), Item("Save")});
        const Item r = *l.call("ALERT", {s("Line one;line two"), Param{options}});
        EXPECT_EQ(*r.num(), c.answer);
    }
    // The frame in the text foreground.
    const int rows = vga() ? 30 : 25;
    const int top = (rows - 6) / 2;
    EXPECT_EQ(screen.pixel(((80 - 20) / 2) * 8, top * 16), shown(0));
}

// The requests that change nothing in graphics mode reach their entries:
// the cursor shape (read as 0), the two toggles, the third colour pair, the
// screen size (taken), the display driver under the alert box and RUN's
// hooks; the screen stays as it was.
TEST_P(Terminal, TheRequestsWithoutAPictureReachTheirEntries) {
    rt::Terminal& t = l.r.gt;
    std::vector<std::string> reached;
    auto count = [&reached](const char* name, auto& entry) {
        ASSERT_TRUE(entry) << name;
        entry = [name, &reached, f = entry](auto... a) {
            reached.push_back(name);
            return f(a...);
        };
    };
    count("get_cursor", t.get_cursor);
    count("set_cursor", t.set_cursor);
    count("cursor_on", t.cursor_on);
    count("blink", t.blink);
    count("flag", t.flag);
    count("third_pair", t.third_pair);
    count("query", t.query);
    count("save", t.driver.save);
    count("restore", t.driver.restore);
    count("pre_run", l.r.pre_run);
    count("post_run", l.r.post_run);

    const auto before = screen.bytes();
    EXPECT_EQ(num("SETCURSOR"), 0);
    EXPECT_EQ(num("SETCURSOR", {n(3)}), 0);
    EXPECT_TRUE(*l.call("SETBLINK", {Param{Item(false)}})->flag());
    EXPECT_FALSE(*l.call("SETBLINK")->flag());
    l.call("NOSNOW", {Param{Item(true)}});
    l.call("SETCOLOR", {s("W/N,N/W,B/N")});
    l.call("SETCOLOR", {s("W/N,N/W")}); // no third pair
    EXPECT_TRUE(*l.call("SETMODE", {n(50), n(80)})->flag());
    EXPECT_TRUE(testlib::same_bytes(screen.bytes(), before));
    l.m.keyboard().store(0x011B);
    l.call("ALERT", {s("Stop")});
    l.call("RUN", {s("rem")});
    EXPECT_EQ(reached, (std::vector<std::string>{
                           "get_cursor", "get_cursor", "set_cursor", "cursor_on", "blink", "flag",
                           "third_pair", "query", "save", "restore", "pre_run", "post_run"}));
}

INSTANTIATE_TEST_SUITE_P(Adapters, Terminal,
                         ::testing::Values(pc::Adapter::vga, pc::Adapter::hercules));

// Outside graphics mode the console functions use the text screen.
TEST(ConsoleText, OutputScrollsBoxesAndAlertOnTheTextScreen) {
    testlib::Library l; // no graphics start
    auto num = [&](const char* f) { return int(*l.call(f)->num()); };
    EXPECT_EQ(num("MAXROW"), 24);
    EXPECT_EQ(num("MAXCOL"), 79);
    EXPECT_TRUE(*l.call("ISCOLOR")->flag());
    l.call("SETPOS", {Param{Item(3)}, Param{Item(4)}});
    l.call("QQOUT", {Param{Item("Hi")}, Param{Item(5)}});
    EXPECT_EQ(l.screen_line(3), "    Hi          5");
    EXPECT_EQ(num("ROW"), 3);
    EXPECT_EQ(num("COL"), 17);
    l.call("QOUT", {Param{Item("next")}});
    EXPECT_EQ(l.screen_line(4), "next");
    l.call("DISPBOX",
           {Param{Item(6)}, Param{Item(0)}, Param{Item(8)}, Param{Item(3)}, Param{Item(2)}});
    EXPECT_EQ(l.screen_line(6), "\xC9\xCD\xCD\xBB");
    EXPECT_EQ(l.screen_line(7), "\xBA  \xBA");
    l.call("SCROLL",
           {Param{Item(3)}, Param{Item(0)}, Param{Item(8)}, Param{Item(79)}, Param{Item(1)}});
    EXPECT_EQ(l.screen_line(3), "next");
    EXPECT_EQ(l.screen_line(5), "\xC9\xCD\xCD\xBB");
    const auto before = l.screen_line(12);
    l.m.keyboard().store(0x011B);
    EXPECT_EQ(*l.call("ALERT", {Param{Item("Stop")}})->num(), 0);
    EXPECT_EQ(l.screen_line(12), before);
    l.call("SCROLL");
    EXPECT_EQ(l.screen_line(3), "");

    // The cursor's shapes, the blink switch and the one text size.
    auto& video = l.m.video();
    EXPECT_EQ(num("SETCURSOR"), 1);
    EXPECT_EQ(*l.call("SETCURSOR", {Param{Item(0)}})->num(), 1);
    EXPECT_FALSE(video.cursor_visible());
    EXPECT_EQ(*l.call("SETCURSOR", {Param{Item(3)}})->num(), 0);
    EXPECT_EQ(video.cursor_shape(), 0x0007);
    EXPECT_EQ(*l.call("SETCURSOR", {Param{Item(9)}})->num(), 3); // no such shape
    EXPECT_EQ(video.cursor_shape(), 0x0007);
    EXPECT_TRUE(*l.call("SETBLINK", {Param{Item(false)}})->flag());
    EXPECT_FALSE(video.blink());
    l.call("SETBLINK", {Param{Item(true)}});
    EXPECT_TRUE(video.blink());
    EXPECT_TRUE(*l.call("SETMODE", {Param{Item(25)}, Param{Item(80)}})->flag());
    EXPECT_FALSE(*l.call("SETMODE", {Param{Item(50)}, Param{Item(80)}})->flag());
}

// INKEY: characters as their codes, extended keys as 256 + scan code (a
// word 0000h too), 0 when no key waits; INKEY(0) waits for one.
TEST(ConsoleText, InkeyGivesTheDisplayLibrarysCodes) {
    testlib::Library l;
    const struct {
        pc::u16 word;
        int code;
    } cases[] = {{0x1E61, 'a'}, {0x1C0D, 13}, {0x4800, 256 + 0x48}, {0x0000, 256}};
    for (const auto& c : cases) {
        l.m.keyboard().store(c.word);
        EXPECT_EQ(*l.call("INKEY")->num(), c.code) << std::hex << c.word;
    }
    EXPECT_EQ(*l.call("INKEY")->num(), 0);
    EXPECT_EQ(*l.call("INKEY", {Param{Item(1)}})->num(), 0); // a count is no wait here
    l.m.keyboard().store(0x011B);
    EXPECT_EQ(*l.call("INKEY", {Param{Item(0)}})->num(), 27);
}

} // namespace
