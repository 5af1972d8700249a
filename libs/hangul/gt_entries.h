// The terminal's entries: the run time's console functions draw through
// them in graphics mode, in cell coordinates (8 by 16 pixels) or, after
// H_SETGTXY(.T.), with the run time's row and column taken as pixel x and y.
#pragma once
#include "libs/hangul/hlib.h"

namespace hangul {

// Each write copies its text into a buffer of this size: 129 bytes and a
// zero. Longer texts and repeat counts are cut to fit.
constexpr u16 gt_buffer_size = 130;

i16 gt_is_color(hlib& h);
i16 gt_max_row(hlib& h);
i16 gt_max_col(hlib& h);
void gt_set_pos(hlib& h, i16 row, i16 col);
void gt_get_pos(hlib& h, far_ptr<i16> row, far_ptr<i16> col);
void gt_write_at(hlib& h, i16 row, i16 col, far_ptr<char> s, u16 length);
void gt_write(hlib& h, far_ptr<char> s, u16 length);
void gt_write_con(hlib& h, far_ptr<char> s, u16 length);
void gt_rep_char(hlib& h, i16 row, i16 col, u8 ch, u16 count);
void gt_scroll(hlib& h, i16 top, i16 left, i16 bottom, i16 right, i16 n);
void gt_box(hlib& h, i16 top, i16 left, i16 bottom, i16 right, i16 kind, i16 fill);
void gt_box_plain(hlib& h, i16 top, i16 left, i16 bottom, i16 right);
void gt_get_cursor(hlib& h, far_ptr<u16> shape);

// Fills the run time's terminal table with these entries, in charge while
// the library's screen is in graphics mode; the RUN hooks do nothing.
void h_gt_install(hlib& h);

void H_SETGTXY(hlib& h);

} // namespace hangul
