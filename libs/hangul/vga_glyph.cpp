// VGA glyph and bitmap writers. A glyph row rotated right by x mod 8
// covers two destination bytes (three for a 16-wide row): the part inside
// FFh >> (x mod 8) goes into the first, the rotated-in rest into the next.
// In write mode 3 the written byte itself selects the pixels that take the
// set/reset colour; in write mode 0 the same byte goes into the bit mask
// register and set/reset colours all planes. Clear bits keep their pixels.
#include "libs/hangul/masks.h"
#include "libs/hangul/vga.h"
#include "pc/facts/vga_regs.h"

namespace hangul {

namespace gc = pc::vga::gc;

namespace {
constexpr u8 write_mode_0 = 0, write_mode_3 = 3;
constexpr int glyph_rows = 16;

// One exchange latches the byte and writes it, as XCHG does. A byte with
// no pixel of the glyph would be stored as it was read: it is left alone.
void put3(far_ptr<u8> m, u16 off, u8 v) {
    if (v) (void)m[off].exchange(v);
}

void start_m3(hlib& h, u8 colour) {
    h_vga_gc(h, gc::mode, write_mode_3);
    h_vga_gc(h, gc::set_reset, colour);
    h_vga_gc(h, gc::bit_mask, 0xFF);
}

// Write mode 0: the pixels of `bits` take the set/reset colour.
void put0(hlib& h, far_ptr<u8> m, u16 off, u8 bits) {
    h_vga_gc(h, gc::bit_mask, bits);
    (void)m[off].exchange(0);
}

void start_m0(hlib& h, u8 colour) {
    h_vga_gc(h, gc::mode, write_mode_0);
    h_vga_gc(h, gc::set_reset, colour);
    h_vga_gc(h, gc::enable_set_reset, 0x0F);
}

void end_m0(hlib& h) {
    h_vga_gc(h, gc::enable_set_reset, 0);
    h_vga_gc(h, gc::bit_mask, 0xFF);
}

// The three destination bytes of each row of a 16-wide glyph at (x, y).
template <class Put> void wide_rows(hlib& h, i16 x, i16 y, far_ptr<u8> glyph, Put put) {
    const int s = x & 7;
    const u8 mask = u8(0xFF >> s);
    u8 g[2 * glyph_rows];
    h.crt._fmemcpy(g, glyph, sizeof g);
    u16 off = u16(y * h.st.line_bytes + x / 8);
    for (int row = 0; row < glyph_rows; ++row, off = u16(off + h.st.line_bytes)) {
        const u8 r0 = h_rotate_right(g[2 * row], s), r1 = h_rotate_right(g[2 * row + 1], s);
        put(off, r0 & mask);
        put(u16(off + 1), u8((r0 & ~mask) | (r1 & mask)));
        put(u16(off + 2), r1 & u8(~mask));
    }
}
} // namespace

void h_vga_glyph8_m3(hlib& h, i16 x, i16 y, far_ptr<u8> glyph, u8 colour) {
    auto m = h_vga_mem(h);
    start_m3(h, colour);
    const int s = x & 7;
    const u8 mask = u8(0xFF >> s);
    u8 g[glyph_rows];
    h.crt._fmemcpy(g, glyph, sizeof g);
    u16 off = u16(y * h.st.line_bytes + x / 8);
    for (int row = 0; row < glyph_rows; ++row, off = u16(off + h.st.line_bytes)) {
        const u8 r = h_rotate_right(g[row], s);
        put3(m, off, r & mask);
        put3(m, u16(off + 1), r & u8(~mask));
    }
    h_vga_gc(h, gc::mode, write_mode_0);
}

void h_vga_glyph16_m3(hlib& h, i16 x, i16 y, far_ptr<u8> glyph, u8 colour) {
    auto m = h_vga_mem(h);
    start_m3(h, colour);
    wide_rows(h, x, y, glyph, [&](u16 off, u8 bits) { put3(m, off, bits); });
    h_vga_gc(h, gc::mode, write_mode_0);
}

void h_vga_glyph16(hlib& h, i16 x, i16 y, far_ptr<u8> glyph, u8 colour) {
    auto m = h_vga_mem(h);
    start_m0(h, colour);
    wide_rows(h, x, y, glyph, [&](u16 off, u8 bits) { put0(h, m, off, bits); });
    end_m0(h);
}

void h_vga_bitmap(hlib& h, i16 x, i16 y, far_ptr<u8> bitmap, i16 width, i16 rows, u8 colour) {
    auto m = h_vga_mem(h);
    start_m0(h, colour);
    const int s = x & 7;
    const u8 mask = u8(0xFF >> s);
    u16 line = u16(y * h.st.line_bytes + x / 8);
    u16 src = 0;
    for (i16 row = 0; row < rows; ++row, line = u16(line + h.st.line_bytes))
        for (i16 j = 0; j < width; ++j) {
            const u8 r = h_rotate_right(bitmap[src++], s);
            put0(h, m, u16(line + j), r & mask);
            put0(h, m, u16(line + j + 1), r & u8(~mask));
        }
    end_m0(h);
}

} // namespace hangul
