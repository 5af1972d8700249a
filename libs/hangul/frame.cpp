#include "libs/hangul/frame.h"

#include "libs/hangul/effects.h"
#include "libs/hangul/image.h"
#include "libs/hangul/mouse.h"
#include "libs/hangul/save.h"
#include "libs/hangul/text_render.h"
#include "libs/hangul/video.h"

#include <algorithm>

namespace hangul {

namespace {
using rt::type::logical;

i16 num(hlib& h, int n) {
    return h.rt.rt_param_num(n);
}
bool valid_style(i16 index) {
    return index >= 0 && index < style_count;
}

// A window setting naming a style outside the table draws with the preset
// of its role instead of reading past the table.
const h_style_rec& style_or(hlib& h, u16 index, i16 preset) {
    return h.frame.styles[valid_style(i16(index)) ? i16(index) : preset];
}

far_ptr<u16> words(hlib& h, far_ptr<u8> rec) {
    return h.crt.MK_FP<u16>(rec.seg(), rec.off());
}

u16 text_len(far_ptr<char> s) {
    return s ? rt::MenuRuntime::rt_str_len(s) : 0;
}

// How many bytes of the title fit between the title boxes (the bar's
// inside, 8 pixels a byte), never splitting a two-byte character.
u16 title_fit(far_ptr<char> s, u16 len, i16 width) {
    const int room = (width - 50) / 8;
    if (room <= 0) return 0;
    if (len <= room) return len;
    u16 n = 0;
    while (n < room) {
        const u16 step = (u8(s[n]) & 0x80) ? 2 : 1;
        if (n + step > room) break;
        n = u16(n + step);
    }
    return n;
}
} // namespace

h_style_rec& h_style(hlib& h, i16 index) {
    return h.frame.styles[valid_style(index) ? index : 0];
}

i16 h_style_add(hlib& h, i16 fill, i16 light, i16 dark, i16 thickness) {
    if (h.frame.last_style >= style_count - 1) return -1;
    h.frame.styles[++h.frame.last_style] = {fill, light, dark, thickness};
    return h.frame.last_style;
}

u16 h_title_fg(hlib& h) {
    return h.frame.title_fg;
}
u16 h_set_title_fg(hlib& h, u16 c) {
    return h.frame.title_fg = c;
}
u16 h_title_bar(hlib& h) {
    return h.frame.title_bar;
}
u16 h_set_title_bar(hlib& h, u16 c) {
    return h.frame.title_bar = c;
}
u16 h_client_style(hlib& h) {
    return h.frame.client_style;
}
u16 h_set_client_style(hlib& h, u16 s) {
    return h.frame.client_style = s;
}
u16 h_frame_style(hlib& h) {
    return h.frame.frame_style;
}
u16 h_set_frame_style(hlib& h, u16 s) {
    return h.frame.frame_style = s;
}
u16 h_client_fill(hlib& h) {
    return h.frame.client_fill;
}
u16 h_set_client_fill(hlib& h, u16 on) {
    return h.frame.client_fill = on;
}

void h_frame_rect(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, u16 colour) {
    h_hline(h, x1, x2, y1, colour);
    h_hline(h, x1, x2, y2, colour);
    h_vline(h, x1, y1, y2, colour);
    h_vline(h, x2, y1, y2, colour);
}

// The dark lines come last, so the top-right and bottom-left corners of
// every ring are dark. A box with its corners the wrong way round (the
// parts of a window too small for them) draws nothing, and the rings stop
// where they would cross.
void h_bevel_box(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, const h_style_rec& s, bool fill) {
    if (x2 < x1 || y2 < y1) return;
    if (fill) h_fill_rect(h, x1, y1, x2, y2, u16(s.fill));
    for (i16 ring = 0; ring < s.thickness && x1 <= x2 && y1 <= y2; ++ring) {
        h_hline(h, x1, x2, y1, u16(s.light));
        h_vline(h, x1, y1, y2, u16(s.light));
        h_vline(h, x2, y1, y2, u16(s.dark));
        h_hline(h, x1, x2, y2, u16(s.dark));
        ++x1, ++y1, --x2, --y2;
    }
}

far_ptr<u8> h_label_new(hlib& h, far_ptr<char> title, u16 frame, u16 title_fg, u16 bar, u16 client,
                        i16 width, i16 height) {
    const far_ptr<u8> rec = h.rt.rt_mem_alloc(label_rec_size);
    if (!rec) return {};
    const u16 len = text_len(title);
    const far_ptr<u8> copy = h.rt.rt_mem_alloc(u32(len) + 1);
    if (!copy) {
        h.rt.rt_mem_free(rec);
        return {};
    }
    for (u16 i = 0; i < len; ++i)
        copy[i] = u8(title[i]);
    copy[len] = 0;
    h_store_far(rec + label::text, copy);
    const far_ptr<u16> w = words(h, rec);
    w[label::width / 2] = u16(width);
    w[label::height / 2] = u16(height);
    w[label::frame_style / 2] = frame;
    w[label::title_fg / 2] = title_fg;
    w[label::title_bar / 2] = bar;
    w[label::client_style / 2] = client;
    return rec;
}

void h_label_free(hlib& h, far_ptr<u8> rec) {
    if (!rec) return;
    if (const far_ptr<u8> copy = h_load_far(h, rec + label::text)) h.rt.rt_mem_free(copy);
    h.rt.rt_mem_free(rec);
}

i16 h_label_word(hlib& h, far_ptr<u8> rec, u16 at) {
    return i16(words(h, rec)[at / 2]);
}

far_ptr<char> h_label_text(hlib& h, far_ptr<u8> rec) {
    const far_ptr<u8> p = h_load_far(h, rec + label::text);
    return p ? h.crt.MK_FP<char>(p.seg(), p.off()) : far_ptr<char>{};
}

void h_draw_frame(hlib& h, far_ptr<u8> rec, i16 x1, i16 y1) {
    const i16 width = h_label_word(h, rec, label::width),
              height = h_label_word(h, rec, label::height);
    const i16 x2 = i16(x1 + width - 1), y2 = i16(y1 + height - 1);
    // Copies: the frame style may be one of the working styles 3 and 4.
    const h_style_rec f = style_or(h, u16(h_label_word(h, rec, label::frame_style)), style::window);
    const h_style_rec c =
        style_or(h, u16(h_label_word(h, rec, label::client_style)), style::client);
    h_style_rec& sunken = h.frame.styles[style::sunken];
    h_style_rec& bar = h.frame.styles[style::title_bar];

    const bool shown = m_visible(h);
    const i16 bar_fill = bar.fill;
    bar.fill = h_label_word(h, rec, label::title_bar);
    m_cursor_off(h);

    // In a window smaller than its parts the bands are cut to its
    // rectangle and a title box that does not fit is left out, so that
    // nothing is drawn outside the window.
    const auto band = [&](int a, int b, int c, int d) {
        a = std::max<int>(a, x1), b = std::max<int>(b, y1), c = std::min<int>(c, x2),
        d = std::min<int>(d, y2);
        if (a <= c && b <= d) h_fill_rect(h, i16(a), i16(b), i16(c), i16(d), u16(f.fill));
    };
    const bool bar_fits = y1 + 28 <= y2, boxes = bar_fits && x1 + 24 <= x2;
    band(x1, y1, x2, y1 + 32);
    band(x1, y2 - 12, x2, y2);
    band(x1, y1 + 32, x1 + 12, y2 - 12);
    band(x2 - 12, y1 + 32, x2, y2 - 12);
    h_bevel_box(h, x1, y1, x2, y2, f, false);

    const h_style_rec was_sunken = sunken, was_bar = bar;
    sunken.light = f.dark;
    sunken.dark = f.light;
    h_bevel_box(h, i16(x1 + 8), i16(y1 + 8), i16(x2 - 8), i16(y2 - 8), sunken, false);
    if (boxes) {
        h_bevel_box(h, i16(x1 + 8), i16(y1 + 8), i16(x1 + 24), i16(y1 + 28), f, true);
        h_bevel_box(h, i16(x2 - 24), i16(y1 + 8), i16(x2 - 8), i16(y1 + 28), f, true);
    }
    h_bevel_box(h, i16(x1 + 12), i16(y1 + 32), i16(x2 - 12), i16(y2 - 12), c,
                h.frame.client_fill != 0);
    bar.light = f.light;
    bar.dark = f.dark;
    if (bar_fits) h_bevel_box(h, i16(x1 + 24), i16(y1 + 8), i16(x2 - 24), i16(y1 + 28), bar, true);
    sunken.light = was_sunken.light;
    sunken.dark = was_sunken.dark;
    bar.light = was_bar.light;
    bar.dark = was_bar.dark;

    if (boxes) {
        h_draw_mark1(h, i16(x1 + 8), i16(y1 + 8));
        h_draw_mark3(h, i16(x2 - 24), i16(y1 + 8));
    }
    bar.fill = bar_fill;

    // A title longer than the bar is cut to what fits, and that part is
    // centred: it never runs over the title boxes or out of the window.
    const far_ptr<char> title = h_label_text(h, rec);
    const u16 full = text_len(title), len = bar_fits ? title_fit(title, full, width) : 0;
    const char cut = len < full ? char(title[len]) : 0;
    if (len < full) title[len] = 0;
    const u8 fg = h_text_fg(h);
    h_set_text_fg(h, u16(h_label_word(h, rec, label::title_fg)));
    if (len) h_text_render(h, i16((2 * x1 + width - 1) / 2 - 4 * len), i16(y1 + 10), title);
    h_set_text_fg(h, fg);
    if (len < full) title[len] = cut;

    if (shown) m_cursor_on(h);
}

void h_window_draw(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<char> title, h_lines lines) {
    const bool shown = m_visible(h);
    const u16 w = f_scale_w(h), hf = f_scale_h(h);
    const u8 narrow = f_attr_narrow(h), wide = f_attr_wide(h);
    h_set_win_bounds(h, x1, y1, x2, y2);
    f_set_scale_w(h, 1);
    f_set_scale_h(h, 1);

    const far_ptr<u8> rec =
        h_label_new(h, title, h.frame.frame_style, h.frame.title_fg, h.frame.title_bar,
                    h.frame.client_style, i16(x2 - x1 + 1), i16(y2 - y1 + 1));
    // Without fixed memory for the record there is no frame, only the lines.
    if (rec) h_draw_frame(h, rec, x1, y1);
    m_cursor_off(h);
    for (i16 i = 0; lines && lines[i] && lines[i][0]; ++i)
        h_text_render(h, i16(x1 + 16), i16(y1 + 38 + 16 * i), lines[i]);

    if (shown)
        m_cursor_on(h);
    else
        m_cursor_off(h);
    h_label_free(h, rec);
    f_set_attr_narrow(h, narrow);
    f_set_attr_wide(h, wide);
    f_set_scale_w(h, i16(w));
    f_set_scale_h(h, i16(hf));
}

void h_window_open(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<char> title) {
    const far_ptr<char> none[1] = {};
    h_window_draw(h, x1, y1, x2, y2, title, none);
}

// --- callable functions ---

// A style index outside the table draws, stores and changes nothing.
void H_BORDER(hlib& h) {
    const i16 x1 = num(h, 1), y1 = num(h, 2), x2 = num(h, 3), y2 = num(h, 4), s = num(h, 5);
    if (i16(x2 - x1) < 8 || i16(y2 - y1) < 2 || !valid_style(s)) return;
    const bool fill = !(h.rt.rt_param_type(6) & logical) || h.rt.rt_param_bool(6);
    m_while_hidden(h, [&] { h_bevel_box(h, x1, y1, x2, y2, h.frame.styles[s], fill); });
}

void H_WINDOW(hlib& h) {
    h_window_open(h, num(h, 1), num(h, 2), num(h, 3), num(h, 4), h.rt.rt_param_str(5));
}

// Two or three parameters name no rectangle: the current window in the
// text background colour. More than five: the rectangle and the colour
// of parameters 1-5.
void H_WINCLS(hlib& h) {
    const int n = h.rt.rt_param_count();
    i16 x1 = h_win_x1(h), y1 = h_win_y1(h), x2 = h_win_x2(h), y2 = h_win_y2(h);
    if (n >= 4) x1 = num(h, 1), y1 = num(h, 2), x2 = num(h, 3), y2 = num(h, 4);
    const u16 colour = n == 1 ? u16(num(h, 1)) : n >= 5 ? u16(num(h, 5)) : h_text_bg(h);
    m_while_hidden(
        h, [&] { h_fill_rect(h, i16(x1 + 13), i16(y1 + 33), i16(x2 - 13), i16(y2 - 13), colour); });
}

void H_TCOLOR(hlib& h) {
    h_set_title_fg(h, u16(num(h, 1)));
    h_set_title_bar(h, u16(num(h, 2)));
}

void H_GETTCOLO(hlib& h) {
    const int n = h.rt.rt_param_count();
    if (n >= 1) h.rt.rt_store_num(i16(h_title_fg(h)), 1);
    if (n >= 2) h.rt.rt_store_num(i16(h_title_bar(h)), 2);
}

void H_NEWSTYLE(hlib& h) {
    h.rt.rt_ret_num(h_style_add(h, num(h, 1), num(h, 2), num(h, 3), num(h, 4)));
}

void H_GETSTYLE(hlib& h) {
    const i16 s = num(h, 1);
    if (!valid_style(s)) return;
    const h_style_rec& r = h.frame.styles[s];
    const i16 w[4] = {r.fill, r.light, r.dark, r.thickness};
    for (int i = 0; i < 4; ++i)
        h.rt.rt_store_num(w[i], i + 2);
}

void H_SETSTYLE(hlib& h) {
    const i16 s = num(h, 1);
    if (valid_style(s)) h.frame.styles[s] = {num(h, 2), num(h, 3), num(h, 4), num(h, 5)};
}

} // namespace hangul
