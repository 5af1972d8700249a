// VGA scrolls and cell shifts. Whole bytes move in write mode 1: one read
// fills the four latches, one write stores them, so a byte of all four
// planes moves at once. Edge bytes that keep some of their pixels move
// plane by plane under the bit mask.
#include "libs/hangul/scroll_rules.h"
#include "libs/hangul/vga.h"
#include "pc/facts/vga_regs.h"

namespace hangul {

namespace gc = pc::vga::gc;

namespace {
constexpr u8 write_mode_0 = 0, write_mode_1 = 1;
constexpr i16 cell_lines = 16;
constexpr i16 cell_row_count = 30;
constexpr u16 row_bytes = 80; // the cell shifts address 80-byte lines directly

// First byte of each text cell row of 16 lines.
constexpr auto cell_rows = [] {
    struct {
        u16 at[cell_row_count];
    } t{};
    for (int r = 0; r < cell_row_count; ++r)
        t.at[r] = u16(r * cell_lines * row_bytes);
    return t;
}();

// The offset of byte b of line y, and of the line below (or above) one.
u16 offset(hlib& h, i16 b, i16 y) {
    return u16(y * h.st.line_bytes + b);
}
u16 step(hlib& h, u16 off, bool down) {
    return u16(down ? off + h.st.line_bytes : off - h.st.line_bytes);
}

void copy_line(hlib& h, far_ptr<u8> m, u16 dst, u16 src, int count) {
    if (count > 0) h.crt._fmemmove(m + dst, m + src, unsigned(count));
}

// One edge byte, plane by plane: read plane p through the read map, then
// write it with only plane p enabled; the bit mask keeps the other pixels,
// which the dummy read latches first.
void copy_edge(hlib& h, u16 dst, u16 src) {
    auto m = h_vga_mem(h);
    for (int p = 3; p >= 0; --p) {
        h_vga_gc(h, gc::read_map, u8(p));
        const u8 v = m[src];
        h_vga_map_mask(h, u8(1 << p));
        (void)u8(m[dst]);
        m[dst] = v;
    }
}

// Whole bytes b1..b2 of each moved line. In write mode 1 each byte read
// latches all four planes and the write stores them: a string move copies
// the planes.
void move_bytes(hlib& h, i16 b1, i16 y1, i16 b2, i16 y2, i16 n, bool up) {
    auto m = h_vga_mem(h);
    h_vga_gc(h, gc::mode, write_mode_1);
    moved_lines(
        y1, y2, n, up, [&](i16 y) { return offset(h, b1, y); },
        [&](u16 off, bool down) { return step(h, off, down); },
        [&](u16 d, u16 s) { copy_line(h, m, d, s, b2 - b1 + 1); });
    h_vga_gc(h, gc::mode, write_mode_0);
}

// The masked pixels of byte column b of each moved line, plane by plane
// under the bit mask.
void move_edge(hlib& h, i16 b, i16 y1, i16 y2, i16 n, u8 mask, bool up) {
    h_vga_gc(h, gc::mode, write_mode_0);
    h_vga_gc(h, gc::set_reset, 0);
    h_vga_gc(h, gc::bit_mask, mask);
    moved_lines(
        y1, y2, n, up, [&](i16 y) { return offset(h, b, y); },
        [&](u16 off, bool down) { return step(h, off, down); },
        [&](u16 d, u16 s) { copy_edge(h, d, s); });
    h_vga_map_mask(h, 0xFF);
    h_vga_gc(h, gc::bit_mask, 0xFF);
    h_vga_gc(h, gc::read_map, 0xFF);
}

// The cell shifts move all four planes at once in write mode 1.
void vga_shift(hlib& h, i16 c, i16 r, i16 width, i16 height, bool left) {
    h_vga_gc(h, gc::mode, write_mode_1);
    shift_lines(h, h_vga_mem(h), cell_rows.at[r], c, height * cell_lines, width, left,
                [](u16 line) { return u16(line + row_bytes); });
    h_vga_gc(h, gc::mode, write_mode_0);
}

} // namespace

void h_vga_copy_up(hlib& h, i16 b1, i16 y1, i16 b2, i16 y2, i16 n) {
    move_bytes(h, b1, y1, b2, y2, n, true);
}

void h_vga_copy_down(hlib& h, i16 b1, i16 y1, i16 b2, i16 y2, i16 n) {
    move_bytes(h, b1, y1, b2, y2, n, false);
}

void h_vga_copy_up_edge(hlib& h, i16 b, i16 y1, i16 y2, i16 n, u8 mask) {
    move_edge(h, b, y1, y2, n, mask, true);
}

void h_vga_copy_down_edge(hlib& h, i16 b, i16 y1, i16 y2, i16 n, u8 mask) {
    move_edge(h, b, y1, y2, n, mask, false);
}

void h_vga_scroll_up(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, i16 n, u16 colour) {
    pixel_scroll(h, x1, y1, x2, y2, n, colour, true, h_vga_fill_rect, h_vga_copy_up,
                 h_vga_copy_up_edge);
}

void h_vga_scroll_down(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, i16 n, u16 colour) {
    pixel_scroll(h, x1, y1, x2, y2, n, colour, false, h_vga_fill_rect, h_vga_copy_down,
                 h_vga_copy_down_edge);
}

void h_vga_shift_left(hlib& h, i16 c, i16 r, i16 width, i16 height) {
    vga_shift(h, c, r, width, height, true);
}

void h_vga_shift_right(hlib& h, i16 c, i16 r, i16 width, i16 height) {
    vga_shift(h, c, r, width, height, false);
}

void h_vga_cscroll_left(hlib& h, i16 c1, i16 r1, i16 c2, i16 r2, i16 n, u16 colour) {
    cell_shift(h, c1, r1, c2, r2, n, colour, cell_row_count, true, h_vga_shift_left,
               h_vga_fill_cols);
}

void h_vga_cscroll_right(hlib& h, i16 c1, i16 r1, i16 c2, i16 r2, i16 n, u16 colour) {
    cell_shift(h, c1, r1, c2, r2, n, colour, cell_row_count, false, h_vga_shift_right,
               h_vga_fill_cols);
}

} // namespace hangul
