// The glyph effects on byte buffers, the order in which an attribute applies
// them, and the scaled writer at every width and height factor.
#include "hangul_text_fixture.h"
#include "libs/hangul/effects.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace hangul;
using Bytes = std::map<int, int>; // byte index -> value; the rest is 0

struct Effects : ::testing::Test {
    testlib::TextRig t;
    far_ptr<u8> g = t.block(40);

    // The glyph (count bytes) framed by canary bytes that no effect may touch.
    void load(const Bytes& b, int count) {
        for (int k = 0; k < 40; ++k)
            g[k] = 0xC5;
        for (int k = 0; k < count; ++k)
            g[k + 4] = 0;
        for (auto [k, v] : b)
            g[k + 4] = u8(v);
    }
    Bytes read(int count) const {
        Bytes out;
        for (int k = 0; k < count; ++k)
            if (g[k + 4]) out[k] = g[k + 4];
        return out;
    }
    far_ptr<u8> glyph() const { return g + 4; }
    bool canaries_intact(int count) const {
        for (int k = 0; k < 40; ++k)
            if ((k < 4 || k >= count + 4) && g[k] != 0xC5) return false;
        return true;
    }
};

Bytes rows_of(int first, int second, int per_row) {
    Bytes b;
    for (int r = 0; r < 16; ++r)
        for (int k = 0; k < per_row; ++k)
            b[r * per_row + k] = r % 2 ? second : first;
    return b;
}

TEST_F(Effects, EachRoutineOnItsOwn) {
    struct Case {
        const char* what;
        effect_fn fx;
        int count;
        Bytes in, out;
    };
    const Case cases[] = {
        {"dim row 0", f_fx_dim, 16, {{0, 0xFF}}, {{0, 0x55}}},
        {"dim row 1", f_fx_dim, 16, {{1, 0xFF}}, {{1, 0xAA}}},
        {"dim wide row 1, both bytes",
         f_fx_dim,
         32,
         {{2, 0xFF}, {3, 0xFF}},
         {{2, 0xAA}, {3, 0xAA}}},
        {"shadow of nothing, wide", f_fx_shadow, 32, {}, rows_of(0x55, 0xAA, 2)},
        {"shadow keeps the glyph",
         f_fx_shadow,
         16,
         {{0, 0x80}},
         [] {
             Bytes b = rows_of(0x55, 0xAA, 1);
             b[0] = 0xD5;
             return b;
         }()},
        {"reverse",
         f_fx_reverse,
         16,
         {{3, 0x0F}},
         [] {
             Bytes b = rows_of(0xFF, 0xFF, 1);
             b[3] = 0xF0;
             return b;
         }()},
        // A 16-wide row is a word with its left byte low: the left byte's
        // bit 0 shifts out, the right byte's bit 0 into the left's bit 7.
        {"bold, left bit 0", f_fx_bold, 32, {{0, 0x01}}, {{0, 0x01}}},
        {"bold, right bit 0", f_fx_bold, 32, {{1, 0x01}}, {{0, 0x80}, {1, 0x01}}},
        {"bold inside a byte", f_fx_bold, 32, {{6, 0x90}}, {{6, 0xD8}}},
        // An 8-wide word pairs rows 0 and 1: row 1's bit 0 reaches row 0.
        {"bold, 8-wide row pair", f_fx_bold, 16, {{1, 0x01}}, {{0, 0x80}, {1, 0x01}}},
        {"under, wide", f_fx_under, 32, {}, {{30, 0xFF}, {31, 0xFF}}},
        {"under, narrow", f_fx_under, 16, {}, {{15, 0xFF}}},
        // One pixel: its four neighbours, the pixel itself removed.
        {"outline, one pixel", f_fx_outline, 32, {{10, 0x10}}, {{8, 0x10}, {10, 0x28}, {12, 0x10}}},
        {"outline keeps the bottom row", f_fx_outline, 32, {{30, 0x10}}, {{28, 0x10}, {30, 0x38}}},
        {"outline, 8-wide row pair",
         f_fx_outline,
         16,
         {{1, 0x01}},
         {{0, 0x81}, {1, 0x02}, {2, 0x01}}},
        // The edge right and down; the glyph's own pixels go, except bit 0.
        {"threed, one pixel", f_fx_threed, 32, {{10, 0x10}}, {{10, 0x08}, {12, 0x10}}},
        {"threed keeps bit 0", f_fx_threed, 32, {{10, 0x01}}, {{10, 0x01}, {12, 0x01}}},
        {"threed, narrow", f_fx_threed, 16, {{5, 0x10}}, {{5, 0x08}, {6, 0x10}}},
        {"threed, bottom row", f_fx_threed, 16, {{14, 0x10}}, {{14, 0x08}, {15, 0x10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.in, c.count);
        c.fx(t.l.h, glyph(), i16(c.count));
        EXPECT_EQ(read(c.count), c.out);
        EXPECT_TRUE(canaries_intact(c.count));
    }
}

TEST_F(Effects, AttributeChoosesAndOrdersTheEffects) {
    struct Case {
        u8 narrow, wide, cache;
        i16 count;
        Bytes in, out;
    };
    const Bytes all = rows_of(0xFF, 0xFF, 1);
    const Case cases[] = {
        {1, 1, 1, 16, {{0, 0x0F}}, {{0, 0x0F}}}, // NORMAL: nothing
        {0, 1, 1, 16, {{0, 0x0F}}, {{0, 0x0F}}}, // no effect bit
        {3,
         1,
         1,
         16,
         {{0, 0x0F}},
         [&] { // NORMAL + REVERSE
             Bytes b = all;
             b[0] = 0xF0;
             return b;
         }()},
        {attr::reverse | attr::under, 1, 1, 16, {}, all}, // REVERSE first, UNDER last
        {1, attr::under, 1, 32, {}, {{30, 0xFF}, {31, 0xFF}}},
        {attr::under, 1, 1, 32, {}, {}}, // 32 bytes take the wide attribute
        {1, 1, attr::under, -32, {}, {{30, 0xFF}, {31, 0xFF}}},
        {attr::bold | attr::under, 1, 1, 16, {{0, 0x40}}, {{0, 0x60}, {15, 0xFF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.narrow) * 1000 + c.wide + c.cache * 7);
        f_set_attr_narrow(t.l.h, c.narrow);
        f_set_attr_wide(t.l.h, c.wide);
        f_set_attr_cache(t.l.h, c.cache);
        const int n = c.count < 0 ? -c.count : c.count;
        load(c.in, n);
        f_apply_effects(t.l.h, glyph(), c.count);
        EXPECT_EQ(read(n), c.out);
        EXPECT_TRUE(canaries_intact(n));
    }
}

TEST_F(Effects, NothingHappensBeforeTheEffectsAreInstalled) {
    testlib::Library fresh;
    const far_ptr<u8> p = fresh.r.rt_mem_alloc(16);
    for (int k = 0; k < 16; ++k)
        p[k] = u8(k);
    f_set_attr_narrow(fresh.h, attr::reverse | attr::bold);
    f_apply_effects(fresh.h, p, 16);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(p[k], k);
}

TEST_F(Effects, ScaleFactorsSwitchTheWriters) {
    auto& st = t.l.h.st;
    const glyph_fn plain = st.wide_out;
    f_set_scale_w(t.l.h, 4);
    f_set_scale_w(t.l.h, 0);
    f_set_scale_h(t.l.h, 5);
    f_set_scale_h(t.l.h, -1);
    EXPECT_EQ(f_scale_w(t.l.h), 1);
    EXPECT_EQ(f_scale_h(t.l.h), 1);
    EXPECT_EQ(st.cur_wide_out, plain);
    f_set_scale_w(t.l.h, 2);
    EXPECT_EQ(st.cur_wide_out, f_draw_scaled);
    EXPECT_EQ(st.cur_narrow_out, f_draw_scaled);
    f_set_scale_w(t.l.h, 1);
    EXPECT_EQ(st.cur_wide_out, plain);
    EXPECT_EQ(st.cur_narrow_out, st.narrow_out);
    f_set_scale_h(t.l.h, 4);
    EXPECT_EQ(st.cur_wide_out, f_draw_scaled);
    // A new output set-up keeps the scaled writer while a factor is above 1.
    t.l.call("H_OUTINIT");
    EXPECT_EQ(st.cur_narrow_out, f_draw_scaled);
    EXPECT_EQ(st.wide_out, plain);
}

// Every factor pair, for an English character and a syllable: the bitmap's
// pixel (x, y) is the glyph's pixel (x / 2^(w-1), y / h), and the text
// position moves by the scaled width.
TEST_F(Effects, ScaledGlyphsAtEveryFactor) {
    auto& st = t.l.h.st;
    for (int c = 0; c < 256; ++c)
        for (int r = 0; r < 16; ++r)
            st.eng_font[c * 16 + r] = u8(0x80 >> (r % 8));
    t.recording();
    const auto pixel = [](const testlib::Drawn& d, int x, int y) {
        return (d.at(y * d.width + x / 8) >> (7 - x % 8)) & 1;
    };
    for (i16 w = 1; w <= 3; ++w)
        for (i16 hf = 1; hf <= 4; ++hf) {
            SCOPED_TRACE(w * 10 + hf);
            f_set_scale_w(t.l.h, w);
            f_set_scale_h(t.l.h, hf);
            const int g = 1 << (w - 1);
            const auto& log = t.render("A\x88\x61", 8, 0);
            ASSERT_EQ(log.size(), 2u);
            const testlib::Drawn& a = log[0];
            EXPECT_EQ(a.kind, w + hf > 2 ? 'B' : 'N');
            EXPECT_EQ(a.width, g);
            EXPECT_EQ(a.rows, 16 * hf);
            for (int y = 0; y < 16 * hf; ++y)
                for (int x = 0; x < 8 * g; ++x) {
                    const int gy = y / hf, gx = x / g;
                    const int want = gx == gy % 8;
                    ASSERT_EQ(pixel(a, x, y), want) << x << "," << y;
                }
            EXPECT_EQ(log[1].x, 8 + 8 * g);
            EXPECT_EQ(log[1].width, 2 * g);
            EXPECT_EQ(log[1].rows, 16 * hf);
            EXPECT_EQ(t.x(), 8 + 24 * g);
        }
}

} // namespace
