// The Hercules routines against a per-pixel model of the interleaved page,
// and the pattern rules of its fills and lines.
#include "hangul_fixture.h"
#include "libs/hangul/herc.h"
#include "libs/hangul/video.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using namespace hangul;

// The 64 KiB at B000:0000 with pixel access by the bank rule.
struct Model {
    std::vector<u8> mem;
    static std::size_t at(int x, int y) { return std::size_t(0x2000 * (y % 4) + 80 * (y / 4) + x / 8); }
    bool get(int x, int y) const { return (mem[at(x, y)] >> (7 - x % 8)) & 1; }
    void set(int x, int y, bool on) {
        const u8 bit = u8(0x80 >> (x % 8));
        mem[at(x, y)] = on ? u8(mem[at(x, y)] | bit) : u8(mem[at(x, y)] & ~bit);
    }
};

struct HercLib : ::testing::Test {
    testlib::Library l{pc::Adapter::hercules};
    const u32 base = pc::Memory::linear(0xB000, 0);

    HercLib() {
        l.start();
        pc::u32 seed = 777;
        for (pc::u32 off = 0; off < 0x10000; ++off) {
            seed = seed * 1103515245u + 12345u;
            l.m.memory().write8(base + off, u8(seed >> 16));
        }
    }
    Model snapshot() {
        const u8* p = l.m.memory().ram(base);
        return {std::vector<u8>(p, p + 0x10000)};
    }
    void check(const std::function<void()>& routine, const std::function<void(Model&)>& model) {
        Model want = snapshot();
        model(want);
        routine();
        const Model got = snapshot();
        for (std::size_t off = 0; off < got.mem.size(); ++off)
            if (got.mem[off] != want.mem[off]) {
                ADD_FAILURE() << "offset " << off << ": got " << int(got.mem[off]) << " want "
                              << int(want.mem[off]);
                return;
            }
    }
    u8 byte(i16 y, int b) { return l.m.memory().read8(base + h_herc_row_off(y) + pc::u32(b)); }
};

// The fill colours as the card shows them: 7 a checkerboard fixed to the
// screen, 8 the same dots on every other line from the top of the fill.
bool fill_pixel(int c, int x, int y, int y1) {
    if (c == 0) return false;
    if (c == 7) return (x + y) % 2 == 0;
    if (c == 8) {
        if ((y - y1) % 2) return false;
        const bool aa = ((y - y1) / 2 + y1) % 2 == 0;
        return aa ? x % 2 == 0 : x % 2 == 1;
    }
    return true;
}

TEST(HercRows, OffsetsFollowTheBanks) {
    const std::pair<i16, u16> rows[] = {{0, 0}, {1, 0x2000}, {3, 0x6000}, {4, 0x50}, {399, 0x7EF0}};
    for (auto [y, off] : rows) EXPECT_EQ(h_herc_row_off(y), off) << y;
    for (i16 y = 0; y < 399; ++y) {
        EXPECT_EQ(h_herc_next_line(h_herc_row_off(y)), h_herc_row_off(i16(y + 1)));
        EXPECT_EQ(h_herc_prev_line(h_herc_row_off(i16(y + 1))), h_herc_row_off(y));
    }
}

TEST_F(HercLib, FillsDrawTheirPatterns) {
    const std::pair<i16, i16> spans[] = {{3, 5}, {6, 9}, {0, 15}, {5, 100}, {632, 639}, {7, 8}};
    for (auto [a, b] : spans)
        for (int c : {0, 1, 7, 8, 12})
            for (i16 y1 : {i16(0), i16(1), i16(397)}) {
                const i16 x1 = a, x2 = b; // named copies: lambdas capture them
                SCOPED_TRACE(testing::Message() << x1 << ".." << x2 << " c " << c << " y1 " << y1);
                const i16 y2 = i16(std::min(399, y1 + 5));
                check([&] { h_fill_rect(l.h, x1, y1, x2, y2, u16(c)); },
                      [&](Model& m) {
                          for (int y = y1; y <= y2; ++y)
                              for (int x = x1; x <= x2; ++x) m.set(x, y, fill_pixel(c, x, y, y1));
                      });
            }
    // The bytes of the examples.
    h_fill_rect(l.h, 0, 0, 15, 3, 7);
    const u8 grey[4] = {0xAA, 0x55, 0xAA, 0x55};
    for (i16 y = 0; y < 4; ++y) {
        EXPECT_EQ(byte(y, 0), grey[y]);
        EXPECT_EQ(byte(y, 1), grey[y]);
    }
    h_fill_rect(l.h, 0, 1, 15, 1, 7);
    EXPECT_EQ(byte(1, 0), 0x55);
}

TEST_F(HercLib, LinesUseTheirPatterns) {
    // Horizontal: exactly the pixels; 7 every other pixel, 0 and 8 clear.
    for (int c : {1, 7, 8, 0})
        for (auto [a, b] : {std::pair<i16, i16>{10, 13}, {6, 9}, {3, 100}}) {
            const i16 x1 = a, x2 = b;
            SCOPED_TRACE(testing::Message() << "h " << x1 << ".." << x2 << " c " << c);
            check([&] { h_hline(l.h, x1, x2, 50, u8(c)); },
                  [&](Model& m) {
                      for (int x = x1; x <= x2; ++x) m.set(x, 50, c == 7 ? x % 2 == 0 : c != 0 && c != 8);
                  });
        }
    // Vertical in colour 7: lines y1, y1+1, then every second line; others kept.
    check([&] { h_vline(l.h, 9, 0, 6, 7); },
          [](Model& m) {
              for (int y : {0, 1, 3, 5}) m.set(9, y, true);
          });
    check([&] { h_vline(l.h, 9, 20, 30, 8); },
          [](Model& m) {
              for (int y = 20; y <= 30; ++y) m.set(9, y, false);
          });
    check([&] { h_vline(l.h, 639, 390, 399, 3); },
          [](Model& m) {
              for (int y = 390; y <= 399; ++y) m.set(639, y, true);
          });
}

TEST_F(HercLib, FreeLinesPixelsGlyphsAndBitmaps) {
    h_fill_rect(l.h, 0, 0, 7, 1, 0);
    h_line(l.h, 0, 0, 3, 1, 5);
    EXPECT_EQ(byte(0, 0), 0xE0);
    EXPECT_EQ(byte(1, 0), 0x10);
    h_put_pixel(l.h, 100, 200, 9);
    EXPECT_EQ(h_get_pixel(l.h, 100, 200), 15);
    h_put_pixel(l.h, 100, 200, 0);
    EXPECT_EQ(h_get_pixel(l.h, 100, 200), 0);

    std::vector<u8> g(48);
    for (std::size_t k = 0; k < g.size(); ++k) g[k] = u8(k * 53 + 7);
    auto glyph = l.r.rt_mem_alloc(64);
    for (std::size_t k = 0; k < g.size(); ++k) glyph[long(k)] = g[k];
    auto ink = [&](Model& m, int x, int y, int width, int rows, int c) {
        for (int r = 0; r < rows; ++r)
            for (int px = 0; px < width * 8; ++px)
                if ((g[std::size_t(r * width + px / 8)] >> (7 - px % 8)) & 1) m.set(x + px, y + r, c != 0);
    };
    for (i16 x : {i16(0), i16(3), i16(8), i16(621)})
        for (u8 c : {u8(0), u8(1), u8(8)}) {
            SCOPED_TRACE(testing::Message() << "x " << x << " c " << int(c));
            check([&] { f_put_narrow(l.h, x, 41, glyph, c); }, [&](Model& m) { ink(m, x, 41, 1, 16, c); });
            check([&] { f_put_wide(l.h, x, 62, glyph, c); }, [&](Model& m) { ink(m, x, 62, 2, 16, c); });
            check([&] { f_put_block(l.h, x, 383, glyph, 3, 16, c); }, [&](Model& m) { ink(m, x, 383, 3, 16, c); });
        }
}

TEST_F(HercLib, ScrollsAndCellShiftsMoveOnlyTheirArea) {
    auto move = [](Model& m, int x1, int y1, int x2, int y2, int n, bool up) {
        const Model old = m;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) {
                const int src = up ? y + n : y - n;
                m.set(x, y, src < y1 || src > y2 || n > y2 - y1 ? true : old.get(x, src));
            }
    };
    for (auto [a, b] : {std::pair<i16, i16>{3, 5}, {6, 9}, {5, 100}})
        for (i16 n : {i16(1), i16(6), i16(40)})
            for (bool up : {true, false}) {
                const i16 x1 = a, x2 = b;
                SCOPED_TRACE(testing::Message() << x1 << ".." << x2 << " n " << n << (up ? " up" : " down"));
                check([&] { (up ? h_scroll_up : h_scroll_down)(l.h, x1, 101, x2, 130, n, 1); },
                      [&](Model& m) { move(m, x1, 101, x2, 130, n, up); });
            }
    check([&] { h_scroll_up(l.h, 0, 0, 10, 10, 0, 1); }, [](Model&) {});

    auto shift = [](Model& m, int c1, int r1, int c2, int r2, bool left) {
        const Model old = m;
        for (int y = r1 * 16; y <= r2 * 16 + 15; ++y)
            for (int x = c1 * 8; x <= c2 * 8 + 7; ++x) {
                const int src = left ? x + 8 : x - 8;
                m.set(x, y, src < c1 * 8 || src > c2 * 8 + 7 ? false : old.get(src, y));
            }
    };
    for (bool left : {true, false})
        check([&] { (left ? h_cscroll_left : h_cscroll_right)(l.h, 3, 2, 10, 5, 1, 0); },
              [&](Model& m) { shift(m, 3, 2, 10, 5, left); });
    check([&] { h_cscroll_left(l.h, 0, 24, 10, 25, 1, 0); }, [](Model&) {}); // past the table
}

TEST_F(HercLib, ImagesAndClear) {
    struct Case {
        i16 x1, y1, x2, y2;
    };
    for (Case c : {Case{0, 0, 15, 19}, Case{3, 5, 5, 9}, Case{5, 10, 100, 13}}) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2);
        const u16 size = h_image_size(l.h, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(size, (c.y2 - c.y1 + 1) * (c.x2 / 8 - c.x1 / 8 + 1) + 2);
        auto buf = l.r.rt_mem_alloc(size + 4u);
        for (int k = 0; k < 4; ++k) buf[size + k] = 0xC5;
        const Model saved = snapshot();
        h_herc_get_image(l.h, c.x1, c.y1, c.x2, c.y2, buf);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(buf[size + k], 0xC5);
        h_fill_rect(l.h, 0, 0, 639, 30, 1);
        check([&] { h_herc_put_image(l.h, c.x1, c.y1, c.x2, c.y2, buf); },
              [&](Model& m) {
                  for (int y = c.y1; y <= c.y2; ++y)
                      for (int x = c.x1; x <= c.x2; ++x) m.set(x, y, saved.get(x, y));
              });
    }
    // The 42-byte image of (0,0)-(15,19): two masks, then columns 0 and 1.
    auto buf = l.r.rt_mem_alloc(42);
    h_herc_get_image(l.h, 0, 0, 15, 19, buf);
    EXPECT_EQ(buf[0], 0xFF);
    EXPECT_EQ(buf[1], 0xFF);
    EXPECT_EQ(buf[2 + 19], byte(19, 0));
    EXPECT_EQ(buf[22 + 19], byte(19, 1));

    for (u8 bg : {u8(0), u8(3)}) {
        l.h.con_bg = bg;
        check([&] { h_clear_screen(l.h); },
              [&](Model& m) { std::fill(m.mem.begin(), m.mem.begin() + 0x8000, bg ? 0xFF : 0x00); });
    }
}

} // namespace
