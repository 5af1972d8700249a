// Message windows: the rectangle for a list of lines and the window that
// waits for a key or a click on one of its title boxes.
#include "libs/hangul/dialog.h"
#include "libs/hangul/effects.h"
#include "libs/hangul/key.h"
#include "libs/hangul/mouse.h"
#include "libs/hangul/text_render.h"
#include "libs/hangul/video.h"

namespace hangul {

int h_lines_count(h_lines lines) {
    int n = 0;
    while (lines && lines[n] && lines[n][0])
        ++n;
    return n;
}

i16 h_lines_height(hlib& h, h_lines lines) {
    return i16(h_lines_count(lines) * 16 * f_scale_h(h));
}

// The longest length starts at -1, so an empty list is -8·fw wide: the
// window or dialog then stands narrower than its frame's 33 pixels. Where
// that would turn the window inside out (no pixel between its sides, at
// the widest glyphs) the list counts as 0 bytes wide instead.
i16 h_lines_width(hlib& h, h_lines lines) {
    int longest = -1;
    for (int i = 0; lines && lines[i] && lines[i][0]; ++i) {
        const int len = rt::MenuRuntime::rt_str_len(lines[i]);
        if (len > longest) longest = len;
    }
    const int w = longest * 8 * h_byte_units(h);
    if (longest < 0 && (w + 33) / 2 <= 0) return 0;
    return i16(w);
}

void h_msgwin_rect(hlib& h, h_lines lines, i16& x1, i16& y1, i16& x2, i16& y2) {
    const i16 w = h_lines_width(h, lines), ht = h_lines_height(h, lines);
    const i16 cx = i16((h_scr_x1(h) + h_scr_x2(h)) / 2),
              cy = i16((h_scr_y1(h) + h_scr_y2(h) + 20) / 2);
    const i16 hw = i16((w + 33) / 2), hh = i16((ht + 55) / 2);
    x1 = i16(cx - hw);
    y1 = i16(cy - hh);
    x2 = i16(cx + hw);
    y2 = i16(cy + hh);
}

void h_msgwin_open(hlib& h, far_ptr<char> title, h_lines lines) {
    i16 x1, y1, x2, y2;
    h_msgwin_rect(h, lines, x1, y1, x2, y2);
    h_window_draw(h, x1, y1, x2, y2, title, lines);
}

void H_WINSAY(hlib& h) {
    const auto list = h_lines_from<msg_max_lines>(h, 2);
    const far_ptr<char> title = h.rt.rt_param_str(1);
    const u8 fg = h_text_fg(h), bg = h_text_bg(h);
    const bool shown = m_visible(h);
    if (shown) m_cursor_off(h);
    h_set_text_fg(h, 0);
    h_set_text_bg(h, 15);

    h_msgwin_open(h, title, list.lines());
    i16 x1, y1, x2, y2;
    h_msgwin_rect(h, list.lines(), x1, y1, x2, y2);

    m_cursor_on(h);
    for (;;) {
        const i16 k = hin_key_or_box(h, x1, y1, x2, y2);
        if (k != keycode::none && k != keycode::mouse_left && k != keycode::mouse_right) break;
    }
    if (shown)
        m_cursor_on(h);
    else
        m_cursor_off(h);
    h_set_text_fg(h, fg);
    h_set_text_bg(h, bg);
    h.rt.rt_ret_nil();
}

void H_WINSIZE(hlib& h) {
    const auto list = h_lines_from<msg_max_lines>(h, 1);
    i16 r[4];
    h_msgwin_rect(h, list.lines(), r[0], r[1], r[2], r[3]);
    // An array of fewer than four elements gets those it has.
    const int len = (h.rt.rt_param_type(2) & rt::type::array) ? h.rt.rt_array_len(2) : 0;
    for (int i = 0; i < 4 && i < len; ++i)
        h.rt.rt_store_num(r[i], 2, i + 1);
    h.rt.rt_ret_nil();
}

} // namespace hangul
