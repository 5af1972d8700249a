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
// The requests that change nothing on the graphics screen: the cursor
// shape, the two display toggles, the third colour pair, the screen size
// (0: the request succeeds), RUN's hooks and the display driver's entries.
// The library draws its own mouse and input cursors.
void gt_nop_set_cursor(hlib& h, u16 shape);
void gt_nop_cursor_on(hlib& h);
void gt_nop_blink(hlib& h, bool on);
void gt_nop_flag(hlib& h, bool on);
void gt_nop_two(hlib& h, far_ptr<char> pair);
i16 gt_nop_query(hlib& h, i16 rows, i16 cols);
void gt_nop_pre_run(hlib& h);
void gt_nop_post_run(hlib& h);
void gt_nop_driver(hlib& h);

// Fills the run time's terminal table with these entries, in charge while
// the library's screen is in graphics mode, and RUN's hooks.
void h_gt_install(hlib& h);

void H_SETGTXY(hlib& h);

} // namespace hangul
