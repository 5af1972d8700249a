// Hercules pixel scrolls and cell shifts: bytes move line by line, the
// next line found with the bank step.
#include "libs/hangul/herc.h"
#include "libs/hangul/scroll_rules.h"

namespace hangul {

namespace {
constexpr i16 cell_lines = 16;
constexpr i16 cell_row_count = 25;

// The first scan line of each 16-line cell row: line 16r is in bank 0.
constexpr auto herc_cell_rows = [] {
    struct {
        u16 at[cell_row_count];
    } t{};
    for (int r = 0; r < cell_row_count; ++r)
        t.at[r] = u16(320 * r);
    return t;
}();

u16 step(u16 off, bool down) {
    return down ? h_herc_next_line(off) : h_herc_prev_line(off);
}

// Whole bytes b1..b2 of each moved line.
void move_bytes(hlib& h, i16 b1, i16 y1, i16 b2, i16 y2, i16 n, bool up) {
    auto m = h_herc_mem(h);
    moved_lines(y1, y2, n, up, h_herc_row_off, step, [&](u16 d, u16 s) {
        if (b2 >= b1) h.crt._fmemmove(m + u16(d + b1), m + u16(s + b1), unsigned(b2 - b1 + 1));
    });
}

// The masked bits of byte column b of each moved line.
void move_edge(hlib& h, i16 b, i16 y1, i16 y2, i16 n, u8 mask, bool up) {
    auto m = h_herc_mem(h);
    moved_lines(y1, y2, n, up, h_herc_row_off, step, [&](u16 d, u16 s) {
        m[u16(d + b)] = u8((m[u16(d + b)] & ~mask) | (m[u16(s + b)] & mask));
    });
}

} // namespace

void h_herc_copy_up(hlib& h, i16 b1, i16 y1, i16 b2, i16 y2, i16 n) {
    move_bytes(h, b1, y1, b2, y2, n, true);
}

void h_herc_copy_down(hlib& h, i16 b1, i16 y1, i16 b2, i16 y2, i16 n) {
    move_bytes(h, b1, y1, b2, y2, n, false);
}

void h_herc_copy_up_edge(hlib& h, i16 b, i16 y1, i16 y2, i16 n, u8 mask) {
    move_edge(h, b, y1, y2, n, mask, true);
}

void h_herc_copy_down_edge(hlib& h, i16 b, i16 y1, i16 y2, i16 n, u8 mask) {
    move_edge(h, b, y1, y2, n, mask, false);
}

void h_herc_scroll_up(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, i16 n, u16 colour) {
    pixel_scroll(h, x1, y1, x2, y2, n, colour, true, h_herc_fill_rect, h_herc_copy_up,
                 h_herc_copy_up_edge);
}

void h_herc_scroll_down(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, i16 n, u16 colour) {
    pixel_scroll(h, x1, y1, x2, y2, n, colour, false, h_herc_fill_rect, h_herc_copy_down,
                 h_herc_copy_down_edge);
}

void h_herc_shift_left(hlib& h, i16 c, i16 r, i16 width, i16 rows) {
    shift_lines(h, h_herc_mem(h), herc_cell_rows.at[r], c, rows * cell_lines, width, true,
                h_herc_next_line);
}

void h_herc_shift_right(hlib& h, i16 c, i16 r, i16 width, i16 rows) {
    shift_lines(h, h_herc_mem(h), herc_cell_rows.at[r], c, rows * cell_lines, width, false,
                h_herc_next_line);
}

void h_herc_cscroll_left(hlib& h, i16 c1, i16 r1, i16 c2, i16 r2, i16 n, u16 colour) {
    cell_shift(h, c1, r1, c2, r2, n, colour, cell_row_count, true, h_herc_shift_left,
               h_herc_fill_cols);
}

void h_herc_cscroll_right(hlib& h, i16 c1, i16 r1, i16 c2, i16 r2, i16 n, u16 colour) {
    cell_shift(h, c1, r1, c2, r2, n, colour, cell_row_count, false, h_herc_shift_right,
               h_herc_fill_cols);
}

} // namespace hangul
