// The VGA routines against a naive per-pixel model of the screen. Every
// check compares all four planes in full (off-screen bytes included, so a
// stray write shows) and then the rest state of the registers.
#include "hangul_fixture.h"
#include "libs/hangul/vga.h"
#include "libs/hangul/video.h"
#include "pc/facts/vga_regs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using namespace hangul;
namespace gcr = pc::vga::gc;

// Four planes as plain bytes, with pixel access as the display sees them.
struct Model {
    std::array<std::vector<u8>, 4> planes;
    int colour(int x, int y) const {
        const std::size_t off = std::size_t(y * 80 + x / 8);
        int c = 0;
        for (int p = 0; p < 4; ++p) c |= ((planes[p][off] >> (7 - x % 8)) & 1) << p;
        return c;
    }
    void set(int x, int y, int c) {
        const std::size_t off = std::size_t(y * 80 + x / 8);
        const u8 bit = u8(0x80 >> (x % 8));
        for (int p = 0; p < 4; ++p)
            planes[p][off] = (c >> p) & 1 ? u8(planes[p][off] | bit) : u8(planes[p][off] & ~bit);
    }
    void fill(int x1, int y1, int x2, int y2, int c) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) set(x, y, c);
    }
};

struct VgaLib : ::testing::Test {
    testlib::Library l;
    pc::Vga& vga = *l.m.vga();

    VgaLib() {
        l.start();
        // A busy background in all four planes, off-screen memory included.
        pc::u32 seed = 12345;
        for (u8 p = 0; p < 4; ++p) {
            h_vga_map_mask(l.h, u8(1 << p));
            for (pc::u32 off = 0; off < 0x10000; ++off) {
                seed = seed * 1103515245u + 12345u;
                l.m.memory().write8(pc::vga::window_base + off, u8(seed >> 16));
            }
        }
        h_vga_map_mask(l.h, 0x0F);
    }
    Model snapshot() const {
        Model m;
        for (int p = 0; p < 4; ++p) m.planes[p].assign(vga.plane(p), vga.plane(p) + 0x10000);
        return m;
    }
    // Runs the routine and the model's version of it and compares.
    void check(const std::function<void()>& routine, const std::function<void(Model&)>& model) {
        Model want = snapshot();
        model(want);
        routine();
        const Model got = snapshot();
        for (int p = 0; p < 4; ++p)
            for (std::size_t off = 0; off < 0x10000; ++off)
                if (got.planes[p][off] != want.planes[p][off]) {
                    ADD_FAILURE() << "plane " << p << " offset " << off << ": got "
                                  << int(got.planes[p][off]) << " want " << int(want.planes[p][off]);
                    return;
                }
        expect_rest_state();
    }
    void expect_rest_state() {
        EXPECT_EQ(vga.gc_reg(gcr::mode) & gcr::write_mode_bits, 0);
        EXPECT_EQ(vga.gc_reg(gcr::enable_set_reset), 0);
        EXPECT_EQ(vga.gc_reg(gcr::bit_mask), 0xFF);
        EXPECT_EQ(vga.seq_reg(pc::vga::seq::map_mask), 0x0F);
    }
    far_ptr<u8> bytes(const std::vector<u8>& b) {
        auto p = l.r.rt_mem_alloc(pc::u32(b.size()) + 16);
        for (std::size_t k = 0; k < b.size(); ++k) p[long(k)] = b[k];
        return p;
    }
};

struct Span {
    i16 x1, x2;
};
// One byte, neighbouring bytes, several bytes, aligned and unaligned ends.
const Span spans[] = {{3, 5}, {6, 9}, {0, 7}, {8, 15}, {7, 8}, {17, 17}, {5, 100},
                      {16, 47}, {0, 639}, {632, 639}, {1, 638}};
const u8 colours[] = {0, 6, 9, 15};

TEST_F(VgaLib, FillRectangles) {
    const std::pair<i16, i16> rows[] = {{0, 0}, {10, 25}, {470, 479}};
    for (Span s : spans)
        for (auto [a, b] : rows)
            for (u8 c : colours) {
                const i16 y1 = a, y2 = b; // named copies: lambdas capture them
                SCOPED_TRACE(testing::Message() << s.x1 << ".." << s.x2 << " y " << y1 << " c " << int(c));
                check([&] { h_fill_rect(l.h, s.x1, y1, s.x2, y2, c); },
                      [&](Model& m) { m.fill(s.x1, y1, s.x2, y2, c); });
            }
}

TEST_F(VgaLib, HorizontalAndVerticalLinesAndPixels) {
    for (Span s : spans)
        for (u8 c : colours) {
            SCOPED_TRACE(testing::Message() << s.x1 << ".." << s.x2 << " c " << int(c));
            check([&] { h_hline(l.h, s.x1, s.x2, 33, c); }, [&](Model& m) { m.fill(s.x1, 33, s.x2, 33, c); });
            check([&] { h_vline(l.h, s.x1, 5, i16(5 + s.x2 % 40), c); },
                  [&](Model& m) { m.fill(s.x1, 5, s.x1, 5 + s.x2 % 40, c); });
            check([&] { h_put_pixel(l.h, s.x2, 479, c); }, [&](Model& m) { m.set(s.x2, 479, c); });
            EXPECT_EQ(h_get_pixel(l.h, s.x2, 479), c);
        }
}

TEST_F(VgaLib, LinesSetEveryPointOnceAndEndExactly) {
    // The points of the two-sum stepping: after k steps the main axis has
    // moved k - 1 times and the other floor((k * a - 1) / steps) times.
    auto model_line = [](Model& m, int x1, int y1, int x2, int y2, int c) {
        const int ax = std::abs(x2 - x1), ay = std::abs(y2 - y1), steps = std::max(ax, ay);
        const int sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
        m.set(x1, y1, c);
        for (int k = 1; k <= steps + 1 && steps; ++k) {
            const int mx = k * ax > 0 ? (k * ax - 1) / steps : 0, my = k * ay > 0 ? (k * ay - 1) / steps : 0;
            m.set(x1 + sx * mx, y1 + sy * my, c);
        }
    };
    const int lines[][4] = {{0, 0, 3, 1},   {10, 10, 10, 10}, {0, 0, 639, 479}, {639, 0, 0, 479},
                            {5, 200, 5, 100}, {300, 7, 20, 7},  {100, 100, 103, 160}, {50, 60, 40, 59}};
    for (auto& ln : lines)
        for (u8 c : {u8(0), u8(12)}) {
            SCOPED_TRACE(testing::Message() << ln[0] << "," << ln[1] << "-" << ln[2] << "," << ln[3]);
            check([&] { h_line(l.h, i16(ln[0]), i16(ln[1]), i16(ln[2]), i16(ln[3]), c); },
                  [&](Model& m) { model_line(m, ln[0], ln[1], ln[2], ln[3], c); });
        }
    // The example from the line rule.
    h_fill_rect(l.h, 0, 0, 7, 1, 0);
    h_line(l.h, 0, 0, 3, 1, 9);
    const char* want[2] = {"99900000", "00090000"};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(h_get_pixel(l.h, i16(x), i16(y)), want[y][x] == '9' ? 9 : 0);
}

TEST_F(VgaLib, PixelScrollsMoveOnlyTheRectangle) {
    auto move = [](Model& m, int x1, int y1, int x2, int y2, int n, int c, bool up) {
        const Model old = m;
        const int h = y2 - y1 + 1;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) {
                const int src = up ? y + n : y - n;
                if (n <= 0) continue;
                m.set(x, y, n >= h || src < y1 || src > y2 ? c : old.colour(x, src));
            }
    };
    const Span some[] = {{3, 5}, {6, 9}, {5, 100}, {8, 23}, {0, 639}};
    for (Span s : some)
        for (i16 n : {i16(1), i16(5), i16(29), i16(30), i16(40), i16(0)})
            for (bool up : {true, false}) {
                SCOPED_TRACE(testing::Message() << s.x1 << ".." << s.x2 << " n " << n << (up ? " up" : " down"));
                check([&] { (up ? h_scroll_up : h_scroll_down)(l.h, s.x1, 100, s.x2, 129, n, 3); },
                      [&](Model& m) { move(m, s.x1, 100, s.x2, 129, n, 3, up); });
            }
}

TEST_F(VgaLib, CellShiftsMoveByteColumnsAndFillTheFreedOnes) {
    auto shift = [](Model& m, int c1, int r1, int c2, int r2, int n, int colour, bool left) {
        for (int k = 0; k < n; ++k) {
            const Model old = m;
            for (int y = r1 * 16; y <= r2 * 16 + 15; ++y)
                for (int x = c1 * 8; x <= c2 * 8 + 7; ++x) {
                    const int src = left ? x + 8 : x - 8;
                    m.set(x, y, src < c1 * 8 || src > c2 * 8 + 7 ? colour : old.colour(src, y));
                }
        }
    };
    struct Case {
        i16 c1, r1, c2, r2, n;
    };
    const Case cases[] = {{3, 2, 10, 5, 1}, {3, 2, 10, 5, 2}, {3, 2, 10, 5, 0}, {0, 0, 79, 29, 1},
                          {70, 29, 79, 29, 3}, {5, 7, 5, 7, 1}};
    for (const Case& c : cases)
        for (bool left : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.c1 << "," << c.r1 << "-" << c.c2 << "," << c.r2 << " n " << c.n);
            check([&] { (left ? h_cscroll_left : h_cscroll_right)(l.h, c.c1, c.r1, c.c2, c.r2, c.n, 12); },
                  [&](Model& m) { shift(m, c.c1, c.r1, c.c2, c.r2, c.n, 12, left); });
        }
    // Cell rows past the table move nothing.
    check([&] { h_cscroll_left(l.h, 0, 29, 10, 30, 1, 1); }, [](Model&) {});
}

TEST_F(VgaLib, ScreenLeftThroughTheCallFillsWithTheConsoleBackground) {
    l.h.con_bg = 5;
    Model want = snapshot();
    for (int y = 32; y < 96; ++y) {
        const Model old = want;
        for (int x = 24; x <= 87; ++x) want.set(x, y, x >= 80 ? 5 : old.colour(x + 8, y));
    }
    l.call("H_SCRLEFT", {{2}, {3}, {5}, {10}, {1}, {"red"}});
    for (int y = 32; y < 96; ++y)
        for (int x = 16; x < 96; ++x) ASSERT_EQ(h_get_pixel(l.h, i16(x), i16(y)), want.colour(x, y));
    expect_rest_state();
}

TEST_F(VgaLib, GlyphsAndBitmapsInkOnlyTheirSetBits) {
    std::vector<u8> g(64);
    for (std::size_t k = 0; k < g.size(); ++k) g[k] = u8(k * 37 + 11);
    const auto glyph = bytes(g);
    auto ink = [&](Model& m, int x, int y, int width, int rows, int c) {
        for (int r = 0; r < rows; ++r)
            for (int px = 0; px < width * 8; ++px)
                if ((g[std::size_t(r * width + px / 8)] >> (7 - px % 8)) & 1) m.set(x + px, y + r, c);
    };
    for (i16 x : {i16(0), i16(3), i16(8), i16(13), i16(616)})
        for (u8 c : {u8(0), u8(5), u8(15)}) {
            SCOPED_TRACE(testing::Message() << "x " << x << " c " << int(c));
            check([&] { h_vga_glyph8_m3(l.h, x, 40, glyph, c); }, [&](Model& m) { ink(m, x, 40, 1, 16, c); });
            check([&] { h_vga_glyph16_m3(l.h, x, 60, glyph, c); }, [&](Model& m) { ink(m, x, 60, 2, 16, c); });
            check([&] { h_vga_glyph16(l.h, x, 80, glyph, c); }, [&](Model& m) { ink(m, x, 80, 2, 16, c); });
            check([&] { h_vga_bitmap(l.h, x, 100, glyph, 3, 5, c); }, [&](Model& m) { ink(m, x, 100, 3, 5, c); });
        }
    // Through the installed writers.
    check([&] { f_put_wide(l.h, 21, 300, glyph, 7); }, [&](Model& m) { ink(m, 21, 300, 2, 16, 7); });
    check([&] { f_put_narrow(l.h, 21, 320, glyph, 7); }, [&](Model& m) { ink(m, 21, 320, 1, 16, 7); });
    check([&] { f_put_block(l.h, 21, 340, glyph, 2, 3, 7); }, [&](Model& m) { ink(m, 21, 340, 2, 3, 7); });
}

TEST_F(VgaLib, ImagesPutBackExactlyTheSavedPixels) {
    struct Case {
        i16 x1, y1, x2, y2;
        u16 four_plane_size;
    };
    const Case cases[] = {{8, 10, 23, 25, 130}, {9, 10, 24, 25, 194}, {3, 0, 5, 7, 0},
                          {5, 0, 100, 3, 0},    {0, 470, 639, 479, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2);
        const int rows = c.y2 - c.y1 + 1, cols = c.x2 / 8 - c.x1 / 8 + 1;
        const u16 one = h_image_size(l.h, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(one, rows * cols + 2);
        const u16 four = u16(2 + 4 * rows * (std::max(0, cols - 2) + 2));
        if (c.four_plane_size) {
            EXPECT_EQ(four, c.four_plane_size);
        }
        // Canaries after each buffer catch a layout longer than its size.
        auto buf4 = l.r.rt_mem_alloc(four + 4u);
        auto planes = l.r.rt_mem_alloc(4u * one + 4u);
        for (int k = 0; k < 4; ++k) {
            buf4[four + k] = 0xC5;
            planes[4 * one + k] = 0xC5;
        }
        const Model saved = snapshot();
        h_vga_get_image(l.h, c.x1, c.y1, c.x2, c.y2, buf4);
        expect_rest_state();
        for (int p = 0; p < 4; ++p) h_vga_get_plane_image(l.h, c.x1, c.y1, c.x2, c.y2, planes + long(p * one), p);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(buf4[four + k], 0xC5);
            EXPECT_EQ(planes[4 * one + k], 0xC5);
        }
        // Scribble over a larger area, then put the pictures back.
        for (auto put : {0, 1}) {
            h_fill_rect(l.h, 0, i16(std::max(0, c.y1 - 2)), 639, i16(std::min(479, c.y2 + 2)), 10);
            Model want = snapshot();
            for (int y = c.y1; y <= c.y2; ++y)
                for (int x = c.x1; x <= c.x2; ++x) want.set(x, y, saved.colour(x, y));
            check(
                [&] {
                    if (put == 0) {
                        h_vga_put_image(l.h, c.x1, c.y1, c.x2, c.y2, buf4);
                        return;
                    }
                    for (int p = 0; p < 4; ++p)
                        h_vga_put_plane_image(l.h, c.x1, c.y1, c.x2, c.y2, planes + long(p * one), u8(1 << p));
                },
                [&](Model& m) { m = want; });
        }
    }
}

TEST_F(VgaLib, ClearFillsTheScreenAreaInTheConsoleBackground) {
    l.h.con_bg = 9;
    check([&] { h_clear_screen(l.h); }, [](Model& m) { m.fill(0, 0, 639, 479, 9); });
}

TEST_F(VgaLib, EtchedLinesAreDarkThenLight) {
    check([&] { h_etched_hline(l.h, 10, 50, 200); },
          [](Model& m) { m.fill(10, 200, 50, 200, 8), m.fill(10, 201, 50, 201, 15); });
    check([&] { h_etched_vline(l.h, 10, 50, 60); },
          [](Model& m) { m.fill(10, 50, 10, 60, 8), m.fill(11, 50, 11, 60, 15); });
}

} // namespace
