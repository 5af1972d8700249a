/*
 * Unpacks the shell's parameters, turns character cells of 8 by 16 pixels into pixel coordinates
 * where a call takes rows and columns, and passes the work to the renderer, scroll and glyph-file
 * routines. Results go back through rt_ret_num, or into the caller's parameters. The calls share
 * the text position, colours and scale factors held in `h`.
 */
#include "libs/hangul/text_calls.h"

#include "libs/hangul/effects.h"
#include "libs/hangul/glyph_file.h"
#include "libs/hangul/text_render.h"
#include "libs/hangul/video.h"

namespace hangul {

namespace {
using rt::type::numeric;

i16 num(hlib& h, int n) {
    return h.rt.rt_param_num(n);
}
bool numeric_param(hlib& h, int n) {
    return (h.rt.rt_param_type(n) & numeric) != 0;
}
// A parameter that is not text gives no string; the renderer draws nothing.
far_ptr<char> text(hlib& h, int n) {
    return h.rt.rt_param_str(n);
}
} // namespace

void _H_SAY(hlib& h) {
    const int count = h.rt.rt_param_count();
    // Parameters are row, column, text and optional colours; any other count draws nothing.
    if (count < 3 || count > 5) return;
    const u16 fg = count >= 4 ? u16(num(h, 4)) : h.text_fg;
    const u16 bg = count >= 5 ? u16(num(h, 5)) : h.text_bg;
    h_say_colors(h, i16(num(h, 2) * 8), i16(num(h, 1) * 16), text(h, 3), fg, bg);
}

void _H_SAYPUTX(hlib& h) {
    // Takes pixels, x first, and paints no background cells, unlike _H_SAY.
    h_say_color(h, num(h, 1), num(h, 2), text(h, 3), u16(num(h, 4)));
}

void H_SCROLL(hlib& h) {
    const u16 fill = numeric_param(h, 6) ? u16(num(h, 6)) : h.con_bg;
    const i16 x1 = i16(num(h, 2) * 8), y1 = i16(num(h, 1) * 16);
    // The far edges are inclusive: column 79 ends at pixel 79 * 8 + 7 = 639.
    const i16 x2 = i16(num(h, 4) * 8 + 7), y2 = i16(num(h, 3) * 16 + 15);
    const i16 n = num(h, 5);
    // The sign of n picks the direction, in text rows; 0 fills the whole rectangle.
    if (n > 0)
        h_scroll_up(h, x1, y1, x2, y2, i16(n * 16), fill);
    else if (n < 0)
        h_scroll_down(h, x1, y1, x2, y2, i16(-n * 16), fill);
    else
        h_fill_rect(h, x1, y1, x2, y2, fill);
}

void H_SETXY(hlib& h) {
    h_set_text_pos(h, num(h, 1), num(h, 2));
}
void H_GETX(hlib& h) {
    h.rt.rt_ret_num(h_text_x(h));
}
void H_GETY(hlib& h) {
    h.rt.rt_ret_num(h_text_y(h));
}
void H_ATTRINIT(hlib& h) {
    // Until this runs, the hook's load-time default draws '/' as an ordinary character.
    h_escapes_install(h);
}
void H_ATTROFF(hlib& h) {
    h_escapes_off(h);
}
void H_ATTRON(hlib& h) {
    h_escapes_on(h);
}
void H_HANGULCH(hlib& h) {
    h.rt.rt_ret_num(i16(h_dbcs_half(h, text(h, 1), num(h, 2))));
}
void H_SETPOS(hlib& h) {
    h_set_text_pos(h, i16(num(h, 2) * 8), i16(num(h, 1) * 16));
}
void H_GETCOL(hlib& h) {
    // A position inside a cell gives that cell: x = 20 is column 2.
    h.rt.rt_ret_num(i16(h_text_x(h) / 8));
}
void H_GETROW(hlib& h) {
    h.rt.rt_ret_num(i16(h_text_y(h) / 16));
}
void H_HANPOS(hlib& h) {
    // Scans forward whatever ks_mode is. With one ASCII byte before a two-byte character, position
    // 1 gives 0, 2 gives 1 and 3 gives 2.
    h.rt.rt_ret_num(i16(h_half_fwd(text(h, 1), num(h, 2))));
}
void H_HANPOS2(hlib& h) {
    H_HANPOS(h);
}

void F_HANJA(hlib& h) {
    f_hanja_open(h, text(h, 1), numeric_param(h, 2) ? num(h, 2) : i16(hanja_default_bufs));
}
void F_HANJAEND(hlib& h) {
    f_hanja_close(h);
}
void F_GRAPH(hlib& h) {
    f_graph_open(h, text(h, 1), numeric_param(h, 2) ? num(h, 2) : i16(graph_default_bufs));
}
void F_GRAPHEND(hlib& h) {
    f_graph_close(h);
}

void H_GETSIZE(hlib& h) {
    h.rt.rt_store_num(f_scale_w(h), 1);
    h.rt.rt_store_num(f_scale_h(h), 2);
}

void H_SETSIZE(hlib& h) {
    f_set_scale_w(h, num(h, 1));
    f_set_scale_h(h, num(h, 2));
}

} // namespace hangul
