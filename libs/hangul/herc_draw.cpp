// Hercules fills, lines, pixels and the clear.
#include "libs/hangul/effects.h"
#include "libs/hangul/font.h"
#include "libs/hangul/herc.h"
#include "libs/hangul/masks.h"
#include "libs/hangul/mouse.h"
#include "libs/hangul/save.h"
#include "pc/facts/herc_regs.h"

namespace hangul {

namespace {
// Paints solid and dotted shapes by finding a byte offset in the page and merging a pattern byte
// into it under a bit mask. Rectangle fills go through fill_part, horizontal and vertical lines
// read the line pattern tables, and h_herc_line and single pixels go through plot, which only sets
// or clears. The tables in h.st must be filled by the two init routines before a fill or a
// patterned line is drawn. Coordinates are used as they come, so callers keep them on the screen.
constexpr u16 line_bytes = 80;
constexpr u16 bank = 0x2000;
constexpr u16 page_bytes = 0x8000;
constexpr u16 bank_fold = 0x7FB0; // from past bank 3 back to the next line of bank 0

void masked(far_ptr<u8> m, u16 off, u8 value, u8 mask) {
    m[off] = u8((m[off] & ~mask) | (value & mask));
}

// The fill's bit pattern, line by line from y1.
struct FillPattern {
    // p is the pattern of the current line, r the last one that was not blank, and m the bits that
    // say which of the following lines carry dots.
    u8 p, r, m;
    FillPattern(hlib& h, u8 c, i16 y1) {
        p = h.st.fill_pat_a[c & 15];
        // An odd first line starts with the shifted pattern, 0x55 for 0xAA, so the grey dots of
        // neighbouring fills meet in one checkerboard.
        if (y1 & 1) p = h_rotate_left(p, 1);
        r = p;
        m = h_rotate_left(h.st.fill_pat_b[c & 15], 1);
    }
    u8 next() {
        const u8 v = p;
        const u8 q = h_rotate_left(p, 1);
        // r survives a blank line, so the dots resume shifted: colour 8 from an even line gives
        // 0xAA, 0, 0x55, 0, then 0xAA again.
        if (q) r = q;
        const bool out = m & 0x80;
        m = h_rotate_left(m, 1);
        p = out ? r : 0;
        return v;
    }
};

void fill_part(hlib& h, i16 b, i16 count, i16 y1, i16 y2, u8 colour, u8 mask) {
    auto m = h_herc_mem(h);
    FillPattern pat(h, colour, y1);
    u16 off = u16(h_herc_row_off(y1) + b);
    for (int y = y1; y <= y2; ++y, off = h_herc_next_line(off)) {
        const u8 v = pat.next();
        if (mask == 0xFF) {
            if (count > 0) h.crt._fmemset(m + off, v, unsigned(count));
            continue;
        }
        for (int k = 0; k < count; ++k)
            masked(m, u16(off + k), v, mask);
    }
}

void plot(far_ptr<u8> m, int x, int y, u8 colour) {
    const u16 off = u16(h_herc_row_off(i16(y)) + x / 8);
    const u8 bit = h_mask_bit(i16(x));
    m[off] = colour ? u8(m[off] | bit) : u8(m[off] & ~bit);
}
} // namespace

far_ptr<u8> h_herc_mem(hlib& h) {
    return h.crt.MK_FP<u8>(pc::herc::segment, 0);
}

u16 h_herc_row_off(i16 y) {
    return u16(bank * (y % 4) + line_bytes * (y / 4));
}

u16 h_herc_next_line(u16 off) {
    off = u16(off + bank);
    return off >= page_bytes ? u16(off - bank_fold) : off;
}

u16 h_herc_prev_line(u16 off) {
    // Stepping up from bank 0 wraps the u16 to a large value, which the same test catches: 0x50
    // becomes 0xE050, then 0x6000.
    off = u16(off - bank);
    return off >= page_bytes ? u16(off + bank_fold) : off;
}

void h_herc_init_lpats(hlib& h) {
    for (u8 c = 0; c < 16; ++c) {
        const u8 p = c == 0 || c == 8 ? 0x00 : c == 7 ? 0xAA : 0xFF;
        h.st.hline_pat[c] = p;
        h.st.vline_pat[c] = p;
    }
}

void h_herc_init_fpats(hlib& h) {
    for (u8 c = 0; c < 16; ++c) {
        h.st.fill_pat_a[c] = c == 0 ? 0x00 : c == 7 || c == 8 ? 0xAA : 0xFF;
        h.st.fill_pat_b[c] = c == 8 ? 0xAA : 0xFF;
    }
}

u8 h_herc_hpat(hlib& h, u8 c) {
    return h.st.hline_pat[c & 15];
}
u8 h_herc_vpat(hlib& h, u8 c) {
    return h.st.vline_pat[c & 15];
}
u8 h_herc_fpat1(hlib& h, u8 c) {
    return h.st.fill_pat_a[c & 15];
}
u8 h_herc_fpat2(hlib& h, u8 c) {
    return h.st.fill_pat_b[c & 15];
}
void h_herc_set_hpat(hlib& h, u8 c, u8 p) {
    h.st.hline_pat[c & 15] = p;
}
void h_herc_set_vpat(hlib& h, u8 c, u8 p) {
    h.st.vline_pat[c & 15] = p;
}
void h_herc_set_fpat1(hlib& h, u8 c, u8 p) {
    h.st.fill_pat_a[c & 15] = p;
}
void h_herc_set_fpat2(hlib& h, u8 c, u8 p) {
    h.st.fill_pat_b[c & 15] = p;
}

void h_herc_fill_rect(hlib& h, i16 left, i16 y1, i16 right, i16 y2, u16 colour) {
    const u8 c = u8(colour);
    // In int, so that a span ending at 32767 cannot wrap round.
    int x1 = left;
    const int x2 = right;
    if (x1 % 8) {
        u8 mask = h_mask_left(i16(x1));
        const bool same = x1 / 8 == x2 / 8;
        if (same) mask &= h_mask_right(i16(x2));
        fill_part(h, i16(x1 / 8), 1, y1, y2, c, mask);
        // Without this return the right-edge step would also paint pixels left of x1: for 10 to 12
        // its mask covers 8 to 12.
        if (same) return;
        x1 = (x1 / 8 + 1) * 8;
    }
    // For 3 to 20 the left edge leaves x1 at 8, one whole byte covers 8 to 15, and the last mask,
    // 0xF8, covers 16 to 20.
    if (x2 - x1 + 1 >= 8) fill_part(h, i16(x1 / 8), i16((x2 - x1 + 1) / 8), y1, y2, c, 0xFF);
    if ((x2 + 1) % 8) fill_part(h, i16(x2 / 8), 1, y1, y2, c, u8(0xFF << (8 - (x2 + 1) % 8)));
}

void h_herc_hfill_bytes(hlib& h, i16 b1, i16 b2, i16 y, u8 colour) {
    auto m = h_herc_mem(h);
    if (b2 >= b1)
        h.crt._fmemset(m + u16(h_herc_row_off(y) + b1), h.st.hline_pat[colour & 15],
                       unsigned(b2 - b1 + 1));
}

void h_herc_hedge(hlib& h, i16 b, i16 y, u8 colour, u8 mask) {
    masked(h_herc_mem(h), u16(h_herc_row_off(y) + b), h.st.hline_pat[colour & 15], mask);
}

void h_herc_hline(hlib& h, i16 x1, i16 x2, i16 y, u8 colour) {
    const i16 b1 = i16(x1 / 8), b2 = i16(x2 / 8);
    if (b1 == b2) {
        h_herc_hedge(h, b1, y, colour, u8(h_mask_left(x1) & h_mask_right(x2)));
        return;
    }
    // The two end bytes are left to the masked steps, since their pixels outside x1 to x2 must
    // survive.
    if (b2 - b1 >= 2) h_herc_hfill_bytes(h, i16(b1 + 1), i16(b2 - 1), y, colour);
    h_herc_hedge(h, b1, y, colour, h_mask_left(x1));
    h_herc_hedge(h, b2, y, colour, h_mask_right(x2));
}

void h_herc_vline_pat(hlib& h, i16 b, i16 y1, i16 y2, u8 colour, u8 mask) {
    auto m = h_herc_mem(h);
    u8 p = h.st.vline_pat[colour & 15];
    u16 off = u16(h_herc_row_off(y1) + b);
    for (int y = y1; y <= y2; ++y, off = h_herc_next_line(off)) {
        if (p == 0) {
            m[off] = u8(m[off] & ~mask);
            continue;
        }
        // The first pixel is set whatever the pattern; its bits count from the second line on, and
        // a 0 bit leaves the old pixel alone. 0xAA sets y1, y1 + 1, y1 + 3 and so on.
        bool set = true;
        if (y != y1) {
            set = p & 0x80;
            p = h_rotate_left(p, 1);
        }
        if (set) m[off] = u8(m[off] | mask);
    }
}

void h_herc_vline(hlib& h, i16 x, i16 y1, i16 y2, u8 colour) {
    h_herc_vline_pat(h, i16(x >> 3), y1, y2, colour, h_mask_bit(x));
}

void h_herc_line(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, u8 colour) {
    auto m = h_herc_mem(h);
    h_line_walk(x1, y1, x2, y2, [&](int x, int y) { plot(m, x, y, colour); });
}

void h_herc_put_pixel(hlib& h, i16 x, i16 y, u8 colour) {
    plot(h_herc_mem(h), x, y, colour);
}

i16 h_herc_get_pixel(hlib& h, i16 x, i16 y) {
    const u8 b = h_herc_mem(h)[u16(h_herc_row_off(y) + x / 8)];
    // 15 stands for any set pixel, since the page keeps no colour.
    return (b & h_mask_bit(x)) ? 15 : 0;
}

void h_herc_fill_cols(hlib& h, i16 b1, i16 y1, i16 b2, i16 y2, u8 colour) {
    fill_part(h, b1, i16(b2 - b1 + 1), y1, y2, colour, 0xFF);
}

void h_herc_fill_screen(hlib& h, u8 byte) {
    h.crt._fmemset(h_herc_mem(h), byte, page_bytes);
}

void h_herc_clear(hlib& h) {
    // The pattern tables play no part here: every con_bg other than 0 gives a solid screen.
    const u8 byte = h.con_bg ? 0xFF : 0x00;
    m_while_hidden(h, [&] { h_herc_fill_screen(h, byte); });
}

} // namespace hangul
