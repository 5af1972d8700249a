#include "libs/hangul/gt_entries.h"

#include "libs/hangul/frame.h"

#include "libs/hangul/text_render.h"
#include "libs/hangul/video.h"

#include <algorithm>

namespace hangul {

namespace {
constexpr u16 text_max = gt_buffer_size - 1;
constexpr u8 blue_fg = 2; // the foreground's blue byte in the run time's colour record

bool pixel_mode(hlib& h) {
    return h.gt_pixel != 0;
}

// Where the run time's (row, col) is on the screen.
void place(hlib& h, i16 row, i16 col, i16& x, i16& y) {
    if (pixel_mode(h)) {
        x = row;
        y = col;
    } else {
        x = i16(col * 8);
        y = i16(row * 16);
    }
}

// The write buffer in the library's memory for one entry's call.
template <class F> void with_buffer(hlib& h, F f) {
    const far_ptr<u8> b = h.rt.rt_mem_alloc(gt_buffer_size);
    if (!b) return;
    f(h.crt.MK_FP(b.seg(), b.off()));
    h.rt.rt_mem_free(b);
}

// Steps 2 and 3 of a write: the text cut to the buffer, and a lead byte
// left without its trail at the end drawn as a blank.
void fill_buffer(hlib& h, far_ptr<char> buf, far_ptr<char> s, u16 length) {
    const u16 n = std::min(length, text_max);
    rt::MenuRuntime::rt_str_ncopy(buf, s, n);
    buf[n] = 0;
    if (n && h_dbcs_half(h, buf, i16(n)) == 1) buf[n - 1] = ' ';
}

// Under a run-time colour without blue in its foreground the console
// colours stand in for the text colours while the text is drawn.
template <class F> void in_run_time_colour(hlib& h, F f) {
    const far_ptr<u8> rec = h.rt.rt_mem_alloc(8);
    const bool swap = rec && (h.rt.rt_gt_colors(rec), rec[blue_fg] == 0);
    if (rec) h.rt.rt_mem_free(rec);
    const u8 fg = h.text_fg, bg = h.text_bg;
    if (swap) {
        h.text_fg = h.con_fg;
        h.text_bg = h.con_bg;
    }
    f();
    if (swap) {
        h.text_fg = fg;
        h.text_bg = bg;
    }
}

void write_here(hlib& h, i16 x, i16 y, far_ptr<char> s, u16 length) {
    in_run_time_colour(h, [&] {
        with_buffer(h, [&](far_ptr<char> buf) {
            fill_buffer(h, buf, s, length);
            h_text_draw(h, x, y, buf);
        });
    });
}

// The last row and column of cells on the screen.
i16 last_row(hlib& h) {
    return i16((h.st.scr_y2 + 1) / 16 - 1);
}
i16 last_col(hlib& h) {
    return i16((h.st.scr_x2 + 1) / 8 - 1);
}

// A cell rectangle kept on the screen; false when nothing of it is.
bool clip_cells(hlib& h, i16& top, i16& left, i16& bottom, i16& right) {
    top = std::max<i16>(top, 0);
    left = std::max<i16>(left, 0);
    bottom = std::min(bottom, last_row(h));
    right = std::min(right, last_col(h));
    return top <= bottom && left <= right;
}
} // namespace

i16 gt_is_color(hlib& h) {
    return i16(h_is_vga(h));
}

i16 gt_max_row(hlib& h) {
    return pixel_mode(h) ? h.st.scr_y2 : i16((h.st.scr_y2 + 1) / 16);
}
i16 gt_max_col(hlib& h) {
    return pixel_mode(h) ? h.st.scr_x2 : i16((h.st.scr_x2 + 1) / 8);
}

void gt_set_pos(hlib& h, i16 row, i16 col) {
    i16 x = 0, y = 0;
    place(h, row, col, x, y);
    h_set_text_pos(h, x, y);
}

void gt_get_pos(hlib& h, far_ptr<i16> row, far_ptr<i16> col) {
    if (pixel_mode(h)) {
        row[0] = h_text_x(h);
        col[0] = h_text_y(h);
    } else {
        row[0] = i16(h_text_y(h) / 16);
        col[0] = i16(h_text_x(h) / 8);
    }
}

void gt_write_at(hlib& h, i16 row, i16 col, far_ptr<char> s, u16 length) {
    i16 x = 0, y = 0;
    place(h, row, col, x, y);
    write_here(h, x, y, s, length);
}

void gt_write(hlib& h, far_ptr<char> s, u16 length) {
    write_here(h, h_text_x(h), h_text_y(h), s, length);
}

void gt_write_con(hlib& h, far_ptr<char> s, u16 length) {
    with_buffer(h, [&](far_ptr<char> buf) {
        fill_buffer(h, buf, s, length);
        h_text_here(h, buf);
    });
}

void gt_rep_char(hlib& h, i16 row, i16 col, u8 ch, u16 count) {
    i16 x = 0, y = 0;
    place(h, row, col, x, y);
    with_buffer(h, [&](far_ptr<char> buf) {
        const u16 n = std::min(count, text_max);
        for (u16 k = 0; k < n; ++k)
            buf[k] = char(ch);
        buf[n] = 0;
        h_text_draw(h, x, y, buf);
    });
}

// Always in cells. A count beyond the rows of the area clears it, and the
// area is kept on the screen, since the drawing routines take their
// arguments as they come.
void gt_scroll(hlib& h, i16 top, i16 left, i16 bottom, i16 right, i16 n) {
    if (!clip_cells(h, top, left, bottom, right)) return;
    const i16 rows = i16(bottom - top + 1);
    if (n >= rows || n <= -rows) n = 0;
    if (n > 0)
        h_scroll_up_cells(h, left, top, right, bottom, n, h.text_bg);
    else if (n < 0)
        h_scroll_down_cells(h, left, top, right, bottom, i16(-n), h.text_bg);
    else
        h_fill_rect(h, i16(left * 8), i16(top * 16), i16(right * 8 + 7), i16(bottom * 16 + 15),
                    h.text_bg);
}

void gt_box(hlib& h, i16 top, i16 left, i16 bottom, i16 right, i16, i16) {
    gt_box_plain(h, top, left, bottom, right);
}

void gt_box_plain(hlib& h, i16 top, i16 left, i16 bottom, i16 right) {
    if (!clip_cells(h, top, left, bottom, right)) return;
    const i16 x1 = i16(left * 8), y1 = i16(top * 16), x2 = i16(right * 8 + 7),
              y2 = i16(bottom * 16 + 15);
    h_fill_rect(h, x1, y1, x2, y2, h.text_bg);
    h_frame_rect(h, x1, y1, x2, y2, h.text_fg);
}

void gt_get_cursor(hlib&, far_ptr<u16> shape) {
    shape[0] = 0;
}

void gt_nop_set_cursor(hlib&, u16) {}
void gt_nop_cursor_on(hlib&) {}
void gt_nop_blink(hlib&, bool) {}
void gt_nop_flag(hlib&, bool) {}
void gt_nop_two(hlib&, far_ptr<char>) {}
i16 gt_nop_query(hlib&, i16, i16) {
    return 0;
}
void gt_nop_pre_run(hlib&) {}
void gt_nop_post_run(hlib&) {}
void gt_nop_driver(hlib&) {}

void h_gt_install(hlib& h) {
    rt::Terminal& t = h.rt.gt;
    t.active = [&h] { return h.st.screen_mode != 0; };
    t.is_color = [&h] { return gt_is_color(h); };
    t.max_row = [&h] { return gt_max_row(h); };
    t.max_col = [&h] { return gt_max_col(h); };
    t.set_pos = [&h](i16 r, i16 c) { gt_set_pos(h, r, c); };
    t.get_pos = [&h](far_ptr<i16> r, far_ptr<i16> c) { gt_get_pos(h, r, c); };
    t.write_at = [&h](i16 r, i16 c, far_ptr<char> s, u16 n) { gt_write_at(h, r, c, s, n); };
    t.write = [&h](far_ptr<char> s, u16 n) { gt_write(h, s, n); };
    t.write_con = [&h](far_ptr<char> s, u16 n) { gt_write_con(h, s, n); };
    t.rep_char = [&h](i16 r, i16 c, u8 ch, u16 n) { gt_rep_char(h, r, c, ch, n); };
    t.scroll = [&h](i16 a, i16 b, i16 c, i16 d, i16 n) { gt_scroll(h, a, b, c, d, n); };
    t.box = [&h](i16 a, i16 b, i16 c, i16 d, i16 k, i16 f) { gt_box(h, a, b, c, d, k, f); };
    t.box_plain = [&h](i16 a, i16 b, i16 c, i16 d) { gt_box_plain(h, a, b, c, d); };
    t.get_cursor = [&h](far_ptr<u16> shape) { gt_get_cursor(h, shape); };
    t.set_cursor = [&h](u16 shape) { gt_nop_set_cursor(h, shape); };
    t.cursor_on = [&h] { gt_nop_cursor_on(h); };
    t.blink = [&h](bool on) { gt_nop_blink(h, on); };
    t.flag = [&h](bool on) { gt_nop_flag(h, on); };
    t.third_pair = [&h](far_ptr<char> pair) { gt_nop_two(h, pair); };
    t.query = [&h](i16 rows, i16 cols) { return gt_nop_query(h, rows, cols); };
    t.driver.save = [&h](i16, i16, i16, i16, far_ptr<u8>) { gt_nop_driver(h); };
    t.driver.restore = [&h](i16, i16, i16, i16, far_ptr<u8>) { gt_nop_driver(h); };
    h.rt.pre_run = [&h] { gt_nop_pre_run(h); };
    h.rt.post_run = [&h] { gt_nop_post_run(h); };
}

void H_SETGTXY(hlib& h) {
    const bool was = h.gt_pixel != 0;
    if (h.rt.rt_param_type(1) & rt::type::logical) h.gt_pixel = u16(h.rt.rt_param_bool(1));
    h.rt.rt_ret_bool(was);
}

} // namespace hangul
