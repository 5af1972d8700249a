// The effects work on a copy of the glyph in the program's own memory and
// write it back, so they touch only the caller's bytes. Several of them
// take the glyph as 16-bit words with the even byte in the low half: in a
// 16-wide glyph a word is one row with its left byte low, in an 8-wide one
// a word pairs rows 2k and 2k + 1, and shifts carry bits across.
#include "libs/hangul/effects.h"

#include "libs/hangul/video.h"

#include <array>

namespace hangul {

namespace {
constexpr int glyph_rows = 16;
constexpr u16 max_width = 3, max_height = 4;

struct glyph_copy {
    std::array<u8, 32> b{};
    int n;
    glyph_copy(far_ptr<u8> g, int count) : n(count) {
        for (int k = 0; k < n; ++k)
            b[std::size_t(k)] = g[k];
    }
    void store(far_ptr<u8> g) const {
        for (int k = 0; k < n; ++k)
            g[k] = b[std::size_t(k)];
    }
    u16 word(int k) const { return u16(b[std::size_t(2 * k)] | b[std::size_t(2 * k + 1)] << 8); }
    void set_word(int k, u16 w) {
        b[std::size_t(2 * k)] = u8(w);
        b[std::size_t(2 * k + 1)] = u8(w >> 8);
    }
    // A row: a byte of an 8-wide glyph, a word of a 16-wide one.
    u16 row(int r) const { return n == 16 ? b[std::size_t(r)] : word(r); }
    void set_row(int r, u16 v) {
        if (n == 16)
            b[std::size_t(r)] = u8(v);
        else
            set_word(r, v);
    }
};

bool valid(i16 count) {
    return count == 16 || count == 32;
}

void mask_rows(far_ptr<u8> g, i16 count, bool set) {
    const int per_row = count / glyph_rows;
    for (int r = 0; r < glyph_rows; ++r) {
        const u8 mask = r % 2 ? 0xAA : 0x55;
        for (int k = 0; k < per_row; ++k) {
            auto at = g[r * per_row + k];
            at = set ? u8(at | mask) : u8(at & mask);
        }
    }
}

void writer_switch(hlib& h) {
    if (h.fx.width_factor + h.fx.height_factor >= 3) {
        h.st.cur_wide_out = f_draw_scaled;
        h.st.cur_narrow_out = f_draw_scaled;
    } else {
        h.st.cur_wide_out = h.st.wide_out;
        h.st.cur_narrow_out = h.st.narrow_out;
    }
}
} // namespace

void h_empty(hlib&, far_ptr<u8>, i16) {}

void f_set_effect(hlib& h, effect_fn f, u16 slot) {
    if (slot < 7) h.fx.effect_tab[slot] = f ? f : h_empty;
}

void f_call_effect(hlib& h, far_ptr<u8> glyph, i16 count, u16 slot) {
    if (slot < 7) h.fx.effect_tab[slot](h, glyph, count);
}

void f_apply_effects(hlib& h, far_ptr<u8> glyph, i16 count) {
    u8 a = h.fx.attr_narrow;
    if (count == 32)
        a = h.fx.attr_wide;
    else if (count < 0) {
        a = h.fx.attr_cache;
        count = i16(-count);
    }
    if (a == attr::normal) return;
    // REVERSE first and UNDER last, so the underline is never inverted.
    static constexpr struct {
        u8 bit;
        u16 slot;
    } order[] = {{attr::reverse, 0}, {attr::dim, 1},  {attr::shadow, 2}, {attr::threed, 3},
                 {attr::outline, 4}, {attr::bold, 5}, {attr::under, 6}};
    for (const auto& o : order)
        if (a & o.bit) f_call_effect(h, glyph, count, o.slot);
}

void f_fx_reverse(hlib&, far_ptr<u8> g, i16 count) {
    if (!valid(count)) return;
    for (int k = 0; k < count; ++k)
        g[k] = u8(~u8(g[k]));
}

void f_fx_dim(hlib&, far_ptr<u8> g, i16 count) {
    if (valid(count)) mask_rows(g, count, false);
}

void f_fx_shadow(hlib&, far_ptr<u8> g, i16 count) {
    if (valid(count)) mask_rows(g, count, true);
}

void f_fx_bold(hlib&, far_ptr<u8> g, i16 count) {
    if (!valid(count)) return;
    glyph_copy c(g, count);
    for (int k = count / 2 - 1; k >= 0; --k)
        c.set_word(k, u16(c.word(k) | c.word(k) >> 1));
    c.store(g);
}

void f_fx_under(hlib&, far_ptr<u8> g, i16 count) {
    if (!valid(count)) return;
    g[count - 1] = 0xFF;
    if (count == 32) g[count - 2] = 0xFF;
}

void f_fx_outline(hlib&, far_ptr<u8> g, i16 count) {
    if (!valid(count)) return;
    const glyph_copy a(g, count);
    glyph_copy b = a;
    for (int k = 0; k < count / 2; ++k) {
        const u16 w = a.word(k);
        b.set_word(k, u16(b.word(k) | u16(w >> 1) | u16(u16(w >> 1) << 2)));
    }
    for (int r = 0; r < glyph_rows - 1; ++r) {
        b.set_row(r + 1, u16(b.row(r + 1) | a.row(r)));
        b.set_row(r, u16(b.row(r) | a.row(r + 1)));
        b.set_row(r, u16(b.row(r) ^ a.row(r)));
    }
    b.store(g);
}

void f_fx_threed(hlib&, far_ptr<u8> g, i16 count) {
    if (!valid(count)) return;
    const glyph_copy a(g, count);
    glyph_copy b = a;
    const u16 keep = count == 16 ? 0xFE : 0xFFFE;
    for (int r = 0; r < glyph_rows - 1; ++r) {
        b.set_row(r + 1, u16(b.row(r + 1) | a.row(r)));
        b.set_row(r, u16(b.row(r) | a.row(r) >> 1));
        b.set_row(r, u16(b.row(r) ^ (a.row(r) & keep)));
    }
    b.store(g);
}

void f_install_effects(hlib& h) {
    f_set_effect(h, f_fx_dim, 1);
    f_set_effect(h, f_fx_reverse, 0);
    f_set_effect(h, f_fx_under, 6);
    f_set_effect(h, f_fx_outline, 4);
    f_set_effect(h, f_fx_threed, 3);
    f_set_effect(h, f_fx_bold, 5);
    f_set_effect(h, f_fx_shadow, 2);
    // The installers run this last, after putting the adapter's plain
    // writers in place: a scale set earlier keeps the scaled writer.
    writer_switch(h);
}

void f_set_scale_w(hlib& h, i16 w) {
    if (w < 1 || w > i16(max_width)) return;
    h.fx.width_factor = u16(w);
    writer_switch(h);
}

void f_set_scale_h(hlib& h, i16 hf) {
    if (hf < 1 || hf > i16(max_height)) return;
    h.fx.height_factor = u16(hf);
    writer_switch(h);
}

u16 h_pow2(u16 a, u16 b) {
    return b == 0 ? 1 : u16(a << (b - 1));
}

namespace {
// Each of the four pixels of a nibble doubled: abcd -> aabbccdd.
constexpr u8 doubled(u8 nibble) {
    u8 out = 0;
    for (int k = 0; k < 4; ++k)
        if (nibble & (1 << k)) out = u8(out | 3 << (2 * k));
    return out;
}
constexpr std::array<u8, 16> doubled_nibble = [] {
    std::array<u8, 16> t{};
    for (int k = 0; k < 16; ++k)
        t[std::size_t(k)] = doubled(u8(k));
    return t;
}();
} // namespace

// From the last byte back, so that the destination may be the source: byte
// k is read before bytes 2k and 2k + 1 are written.
void f_widen_bits(far_ptr<u8> src, far_ptr<u8> dst, u16 count) {
    for (int k = int(count) - 1; k >= 0; --k) {
        const u8 v = src[k];
        dst[2 * k] = doubled_nibble[v >> 4];
        dst[2 * k + 1] = doubled_nibble[v & 15];
    }
}

void f_scale_width(hlib& h, far_ptr<u8> src, far_ptr<u8> dst, u16 count) {
    if (h.fx.width_factor <= 1) {
        for (u16 k = 0; k < count; ++k)
            dst[k] = src[k];
        return;
    }
    f_widen_bits(src, dst, count);
    for (u16 pass = 2; pass < h.fx.width_factor; ++pass) {
        count = u16(count * 2);
        f_widen_bits(dst, dst, count);
    }
}

void f_scale_height(hlib& h, far_ptr<u8> src, far_ptr<u8> dst, u16 row_bytes, u16 rows) {
    long out = 0;
    for (u16 r = 0; r < rows; ++r)
        for (u16 rep = 0; rep < h.fx.height_factor; ++rep)
            for (u16 k = 0; k < row_bytes; ++k)
                dst[out++] = src[long(r) * row_bytes + k];
}

void f_draw_scaled(hlib& h, i16 x, i16 y, far_ptr<u8> glyph, u8 colour) {
    const bool narrow = h.text.narrow_glyph != 0;
    const u16 w = h.fx.width_factor, hf = h.fx.height_factor;
    const u16 b = u16((narrow ? 1 : 2) * h_pow2(2, u16(w - 1)));
    const far_ptr<u8> wide = h.rt.rt_mem_alloc(u32(glyph_rows) * b);
    const far_ptr<u8> tall = h.rt.rt_mem_alloc(u32(glyph_rows) * b * hf);
    if (wide && tall) {
        f_scale_width(h, glyph, wide, u16(narrow ? 16 : 32));
        f_scale_height(h, wide, tall, b, glyph_rows);
        f_put_block(h, x, y, tall, i16(b), i16(glyph_rows * hf), colour);
    }
    // The glyph routine adds its own width afterwards.
    h.text.text_x = i16(h.text.text_x + 8 * b - (narrow ? 8 : 16));
    if (tall) h.rt.rt_mem_free(tall);
    if (wide) h.rt.rt_mem_free(wide);
}

} // namespace hangul
