// VGA fills, lines, pixels and the clear. Fills and lines colour all four
// planes with one write: write mode 2 (the processor byte is the colour) or
// the set/reset registers; a byte with only some pixels to change is read
// first so that the latches hold the others.
#include "libs/hangul/effects.h"
#include "libs/hangul/font.h"
#include "libs/hangul/masks.h"
#include "libs/hangul/mouse.h"
#include "libs/hangul/save.h"
#include "libs/hangul/vga.h"
#include "pc/facts/vga_regs.h"

namespace hangul {

namespace gc = pc::vga::gc;
namespace seq = pc::vga::seq;
namespace port = pc::vga::port;

constexpr u16 vga_segment = 0xA000;
constexpr u8 write_mode_0 = 0, write_mode_2 = 2;

// A word OUT sends its low byte to the index port and its high byte to the data port next to it,
// so one instruction selects the register and loads it. Index 8 with value FFh goes out as FF08h.
void h_vga_gc(hlib& h, u8 index, u8 value) {
    h.crt.outport(port::gc_index, index | value << 8);
}
void h_vga_map_mask(hlib& h, u8 planes) {
    h.crt.outport(port::seq_index, seq::map_mask | planes << 8);
}
far_ptr<u8> h_vga_mem(hlib& h) {
    return h.crt.MK_FP<u8>(vga_segment, 0);
}

namespace {
u16 offset(hlib& h, i16 b, i16 y) {
    return u16(y * h.st.line_bytes + b);
}

// Read (to load the latches), then write, in one exchange: the bit mask
// decides what changes.
void touch(far_ptr<u8> m, u16 off, u8 v) {
    (void)m[off].exchange(v);
}
} // namespace

// Both byte columns are included. With bit mask FFh nothing is taken from the latches, so a plain
// memory fill does without the read that masked bytes need.
void h_vga_hfill_bytes(hlib& h, i16 b1, i16 b2, i16 y, u8 colour) {
    auto m = h_vga_mem(h);
    h_vga_gc(h, gc::mode, write_mode_2);
    h_vga_gc(h, gc::bit_mask, 0xFF);
    // An empty span must be skipped here: a negative length would turn into a huge unsigned count.
    if (b2 >= b1) h.crt._fmemset(m + offset(h, b1, y), colour, unsigned(b2 - b1 + 1));
    h_vga_gc(h, gc::mode, write_mode_0);
}

void h_vga_hedge(hlib& h, i16 b, i16 y, u8 colour, u8 mask) {
    h_vga_vline_bit(h, b, y, y, colour, mask);
}

// In write mode 2 the low four bits of the byte written go one to each plane. The pixels outside
// mask come back from the latches, which is why each line is read before it is written. With y1 >
// y2 nothing is drawn.
void h_vga_vline_bit(hlib& h, i16 b, i16 y1, i16 y2, u8 colour, u8 mask) {
    auto m = h_vga_mem(h);
    h_vga_gc(h, gc::mode, write_mode_2);
    h_vga_gc(h, gc::bit_mask, mask);
    u16 off = offset(h, b, y1);
    for (int y = y1; y <= y2; ++y, off = u16(off + h.st.line_bytes))
        touch(m, off, colour);
    h_vga_gc(h, gc::bit_mask, 0xFF);
    h_vga_gc(h, gc::mode, write_mode_0);
}

void h_vga_fill_cols(hlib& h, i16 b1, i16 y1, i16 b2, i16 y2, u8 colour) {
    for (int y = y1; y <= y2; ++y)
        h_vga_hfill_bytes(h, b1, b2, y, colour);
}

void h_vga_fill_screen(hlib& h, u8 colour) {
    // On the 640x480 screen this is 80 * 480 = 38400 bytes, filled as one run because the lines
    // lie end to end.
    const u32 count = u32((h.st.scr_x2 + 1) / 8) * u32(h.st.scr_y2 + 1);
    h_vga_gc(h, gc::mode, write_mode_2);
    h_vga_gc(h, gc::bit_mask, 0xFF);
    h.crt._fmemset(h_vga_mem(h), colour, count);
    h_vga_gc(h, gc::mode, write_mode_0);
}

// The rectangle is drawn as a masked left column, whole bytes, then a masked right column. For x 5
// to 20 these are pixels 5-7 of byte 0, all of byte 1 and pixels 16-20 of byte 2. The write mode
// is not set here: the routine relies on mode 0 from the rest state.
void h_vga_fill_rect(hlib& h, i16 left, i16 y1, i16 right, i16 y2, u16 colour) {
    auto m = h_vga_mem(h);
    // In int, so that a span ending at 32767 cannot wrap round.
    int x1 = left;
    const int x2 = right;
    // With set/reset enabled on all four planes the colour comes from this register, so the FFh
    // bytes written below carry no colour.
    h_vga_gc(h, gc::set_reset, u8(colour));
    h_vga_gc(h, gc::enable_set_reset, 0x0F);
    int col = x1 / 8;
    if (x1 & 7) {
        u8 mask = h_mask_left(i16(x1));
        x1 = (x1 | 7) + 1;
        // The span ends inside its first byte, so both masks apply. x1 is by now past x2, which
        // skips the rest of the fill.
        if (x2 < x1) mask &= h_mask_right(i16(x2));
        h_vga_gc(h, gc::bit_mask, mask);
        for (int y = y1; y <= y2; ++y)
            touch(m, offset(h, col, y), 0xFF);
        ++col;
    }
    if (x2 >= x1) {
        const int count = x2 - x1 + 1;
        if (count >= 8) {
            h_vga_gc(h, gc::bit_mask, 0xFF);
            if (count / 8 == h.st.line_bytes) {
                // Whole lines lie end to end: one run for all of them.
                if (y2 >= y1)
                    h.crt._fmemset(m + offset(h, col, y1), 0xFF,
                                   unsigned(y2 - y1 + 1) * unsigned(count / 8));
            } else {
                for (int y = y1; y <= y2; ++y)
                    h.crt._fmemset(m + offset(h, col, y), 0xFF, unsigned(count / 8));
            }
            col += count / 8;
        }
        // When x2 is the last pixel of a byte, the whole-byte run has already covered it and no
        // right edge is left.
        if ((x2 + 1) & 7) {
            h_vga_gc(h, gc::bit_mask, h_mask_right(i16(x2)));
            for (int y = y1; y <= y2; ++y)
                touch(m, offset(h, col, y), 0xFF);
        }
    }
    h_vga_gc(h, gc::enable_set_reset, 0);
    h_vga_gc(h, gc::bit_mask, 0xFF);
}

// Ends in the same byte need one write under both masks: x 10 to 13 touches only pixels 2-5 of
// byte 1. Otherwise the two edge bytes are drawn apart, and bytes between them exist only from a
// distance of two columns.
void h_vga_hline(hlib& h, i16 x1, i16 x2, i16 y, u8 colour) {
    const u8 lm = h_mask_left(x1), rm = h_mask_right(x2);
    const i16 b1 = i16(x1 / 8), b2 = i16(x2 / 8);
    if (b1 == b2) {
        h_vga_hedge(h, b1, y, colour, lm & rm);
        return;
    }
    h_vga_hedge(h, b1, y, colour, lm);
    if (b2 - b1 >= 2) h_vga_hfill_bytes(h, i16(b1 + 1), i16(b2 - 1), y, colour);
    h_vga_hedge(h, b2, y, colour, rm);
}

void h_vga_vline(hlib& h, i16 x, i16 y1, i16 y2, u8 colour) {
    h_vga_vline_bit(h, i16(x / 8), y1, y2, colour, h_mask_bit(x));
}

void h_vga_line(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, u8 colour) {
    auto m = h_vga_mem(h);
    h_vga_gc(h, gc::mode, write_mode_0);
    h_vga_gc(h, gc::set_reset, colour);
    h_vga_gc(h, gc::enable_set_reset, 0x0F);
    h_line_walk(x1, y1, x2, y2, [&](int x, int y) {
        // The bit mask changes with each point, while the colour stays in set/reset for the whole
        // line.
        h_vga_gc(h, gc::bit_mask, h_mask_bit(i16(x)));
        touch(m, offset(h, i16(x / 8), i16(y)), 0xFF);
    });
    h_vga_gc(h, gc::enable_set_reset, 0);
    h_vga_gc(h, gc::bit_mask, 0xFF);
}

void h_vga_put_pixel(hlib& h, i16 x, i16 y, u8 colour) {
    h_vga_vline_bit(h, i16(x / 8), y, y, colour, h_mask_bit(x));
}

i16 h_vga_get_pixel(hlib& h, i16 x, i16 y) {
    auto m = h_vga_mem(h);
    const u16 off = offset(h, i16(x / 8), y);
    const u8 bit = h_mask_bit(x);
    i16 colour = 0;
    // Each read returns one plane, so the colour is built from four reads, plane 3 first as the
    // highest bit. Pixel bits set in planes 3 and 1 give 1010b, colour 10.
    for (int p = 3; p >= 0; --p) {
        h_vga_gc(h, gc::read_map, u8(p));
        colour = i16(colour << 1 | ((m[off] & bit) ? 1 : 0));
    }
    return colour;
}

// The fill covers the whole screen, not the window, and runs inside m_while_hidden.
// h_vga_fill_screen called directly has no such wrapper.
void h_vga_clear(hlib& h) {
    const u8 colour = h.con_bg;
    m_while_hidden(h, [&] { h_vga_fill_screen(h, colour); });
}

} // namespace hangul
