// The directory viewer's screen pieces, shared with the lessons that build
// them one at a time: the bars of rows 0 and 24, the PATH row, the frame,
// the disk line, the status-row clock and the shift-flag poll. Everything is
// written straight into the colour text page (B800:0000), cell (r, c) at
// offset r*160 + 2c, character then attribute.
#pragma once
#include "pc/crt/runtime.h"
#include "pc/facts/bda.h"

namespace lessons::viewer {

// Shift-flag bits of the BIOS keyboard service (INT 16h AH=02h).
constexpr int ctrl_key = pc::bda::shift::ctrl;
constexpr int alt_key = pc::bda::shift::alt;

// One bar of a screen row: 80 characters and 80 attribute bytes, each
// followed by a NUL.
struct bar {
    char chars[81] = {};
    char attrs[81] = {};
};

// The built-in bars.
bar key_row();      // row 0, normal: F2 to F9
bar key_row_alt();  // row 0 while Alt is held
bar key_row_ctrl(); // row 0 while Ctrl is held
bar status_row();   // row 24, normal: blank fields and the F1/F10/F12 labels
bar alt_bar();      // row 24 while Alt is held
bar ctrl_bar();     // row 24 while Ctrl is held

// The 80 cells of `row` from a bar.
void bar_disp(pc::crt::runtime& rt, int row, const bar& b);

// Row 1: "PATH" and "Volume[]" on 70h.
void path_row(pc::crt::runtime& rt);
// Rows 2 and 22 and the column lines of rows 3-21.
void frame(pc::crt::runtime& rt);
// Row 23: the disk line's template with its attributes.
void disk_template(pc::crt::runtime& rt);

// The whole screen without a list: every cell blank on 00h, the normal key
// row, the PATH row, the disk-line template, the normal status row and the
// frame.
void screen_disp(pc::crt::runtime& rt);

// The free and total space of drive C: in the disk line's value cells.
void mem_disp(pc::crt::runtime& rt);

// The DOS date (yy-mm-dd, columns 31-38), the weekday (41-42) and the time
// (hh:mm:ss, 44-51, 12-hour, "am"/"pm" in 52-53) into row 24, characters
// only.
void time_date_disp(pc::crt::runtime& rt);

// The shift-flag byte of the BIOS (bit 2 Ctrl, bit 3 Alt) in the low 8 bits.
int key_state(pc::crt::runtime& rt);

// The three versions of a row: normal, while Alt and while Ctrl is held.
struct bar_set {
    const bar* normal;
    const bar* alt;
    const bar* ctrl;
};
// The bar choice for rows 0 and 24 from this and the previous poll's shift
// flags; `top` null leaves row 0 alone (the lessons that have no key row).
// Returns false when nothing was drawn.
bool tb_chang(pc::crt::runtime& rt, int state, int old_state, const bar_set* top,
              const bar_set& bottom);

// `value` in decimal into row `row` with its last digit in column `last`;
// with `commas` a ',' before each further group of three digits. Characters
// only; nothing is written left of column 0.
void number_at(pc::crt::runtime& rt, int row, int last, unsigned long value, bool commas);

} // namespace lessons::viewer
