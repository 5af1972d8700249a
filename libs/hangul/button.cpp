// Buttons and the button dialog.
#include "libs/hangul/dialog.h"
#include "libs/hangul/effects.h"
#include "libs/hangul/key.h"
#include "libs/hangul/mouse.h"
#include "libs/hangul/save.h"
#include "libs/hangul/text_render.h"
#include "libs/hangul/video.h"

#include <algorithm>

namespace hangul {

namespace {
// The dialog's bookkeeping in fixed memory: left xs and widths of the
// buttons (words, as the hit test reads them), then the record pointers
// of the area under the selection frame and of the area under the dialog.
constexpr u16 book_left = 0, book_width = 2 * button_max, book_frame = 4 * button_max,
              book_dialog = book_frame + 4, book_size = book_dialog + 4;

i16 label_len(hlib& h, far_ptr<char> s) {
    return i16((s ? rt::MenuRuntime::rt_str_len(s) : 0) * h_byte_units(h));
}

// Waits for the left button to be let go. The mouse driver reports only
// while the program polls, so the keyboard is tested meanwhile (the test
// takes no key).
void wait_left_up(hlib& h) {
    while (m_left_down(h))
        h_poll_idle(h);
}

struct dialog {
    hlib& h;
    int nb;
    far_ptr<u8> book;
    i16 by = 0, bh = 0, x1 = 0;
    i16 slot = 0;
    h_lines buttons;

    i16 centre(int i) const { return i16(x1 + 11 + slot / 2 + i * slot); }
    i16 len(int i) const { return label_len(h, buttons[i]); }
    far_ptr<u8> frame_rec() const { return book + book_frame; }
    void frame_box(int k, i16& fx1, i16& fy1, i16& fx2, i16& fy2) const {
        fx1 = i16(centre(k) - 4 * len(k) - 5);
        fy1 = i16(by - 5);
        fx2 = i16(centre(k) + 4 * len(k) + 15);
        fy2 = i16(by + bh + 10);
    }
    void draw_frame(int k, bool keep_under) {
        i16 a, b, c, d;
        frame_box(k, a, b, c, d);
        if (keep_under) h_save_rect(h, a, b, c, d, frame_rec());
        h_bevel_box(h, a, b, c, d, h.frame.styles[style::sunken], false);
    }
    void drop_frame(int k) {
        i16 a, b, c, d;
        frame_box(k, a, b, c, d);
        h_restore_rect(h, a, b, c, d, h_load_far(h, frame_rec()));
        h_free_saved(h, frame_rec());
    }
};
} // namespace

far_ptr<u8> h_label_new2(hlib& h, far_ptr<char> label) {
    const i16 l = label_len(h, label);
    return h_label_new(h, label, style::button_up, style::button_down, 0, 0, i16(8 * l + 11),
                       i16(16 * f_scale_h(h) + 5));
}

void h_label_free2(hlib& h, far_ptr<u8> rec) {
    h_label_free(h, rec);
}

void h_draw_button_obj(hlib& h, far_ptr<u8> rec, i16 x, i16 y, u16 state) {
    if (!rec) return;
    const i16 w = h_label_word(h, rec, label::width), ht = h_label_word(h, rec, label::height);
    const i16 s = h_label_word(h, rec, state == 1 ? label::frame_style : label::title_fg);
    const far_ptr<char> text = h_label_text(h, rec);
    const i16 l = label_len(h, text);
    m_while_hidden(h, [&] {
        h_bevel_box(h, x, y, i16(x + w - 1), i16(y + ht - 1), h_style(h, s), true);
        h_text_render(h, i16(x + (8 * l + 10) / 2 - 4 * l), i16(y + 3), text);
    });
}

void h_draw_button(hlib& h, i16 x, i16 y, far_ptr<char> label, u16 state) {
    const far_ptr<u8> rec = h_label_new2(h, label);
    h_draw_button_obj(h, rec, x, y, state);
    h_label_free2(h, rec);
}

i16 h_button_dialog(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, h_lines lines, h_lines buttons,
                    bool save) {
    const far_ptr<u8> book = h.rt.rt_mem_alloc(book_size);
    if (!book) return -1; // no room for the bookkeeping: nothing is drawn
    for (u16 i = 0; i < book_size; ++i)
        book[i] = 0;
    dialog d{h,
             std::min(h_lines_count(buttons), button_max),
             book,
             0,
             i16(16 * f_scale_h(h)),
             x1,
             0,
             buttons};
    const far_ptr<u16> lefts = h.crt.MK_FP<u16>(book.seg(), u16(book.off() + book_left));
    const far_ptr<u16> widths = h.crt.MK_FP<u16>(book.seg(), u16(book.off() + book_width));

    const bool shown = m_visible(h);
    if (shown) m_cursor_off(h);
    if (save) h_save_rect(h, x1, y1, x2, y2, book + book_dialog);
    h_bevel_box(h, x1, y1, x2, y2, h.frame.styles[style::window], true);
    h_bevel_box(h, i16(x1 + 4), i16(y1 + 4), i16(x2 - 4), i16(y2 - 4),
                h.frame.styles[style::sunken], false);
    const u8 fg = h_text_fg(h), bg = h_text_bg(h);
    h_set_text_fg(h, 0);
    h_set_text_bg(h, 7);
    i16 y = i16(y1 + 10);
    for (int i = 0; lines && lines[i] && lines[i][0]; ++i, y = i16(y + d.bh))
        h_text_render(h, i16(x1 + 10), y, lines[i]);
    y = i16(y + 4);
    h_etched_hline(h, i16(x1 + 6), i16(x2 - 6), y);
    d.by = i16(y + 16);

    // Without buttons there is no row and nothing to select: Enter or Esc
    // ends the dialog with no button chosen.
    int sel = 0;
    if (d.nb > 0) {
        d.slot = i16((x2 - x1 - 31) / d.nb);
        for (int i = 0; i < d.nb; ++i) {
            const i16 left = i16(d.centre(i) - 4 * d.len(i));
            h_draw_button(h, left, d.by, buttons[i], 1);
            lefts[i] = u16(left);
            widths[i] = u16(8 * d.len(i) + 10);
        }
        d.draw_frame(sel, true);
    }

    m_cursor_on(h);
    i16 k;
    bool clicked = false;
    for (;;) {
        k = hin_get_key(h, 1);
        if (k == keycode::enter || k == keycode::esc) {
            m_cursor_off(h);
            if (d.nb > 0) d.drop_frame(sel);
            break;
        }
        if (d.nb == 0) continue;
        int next = sel;
        if (k == keycode::mouse_left) {
            const i16 hit = m_hit_items(h, lefts, i16(d.by - 5), widths, i16(d.bh + 4), i16(d.nb));
            if (hit >= 0) {
                m_cursor_off(h);
                d.drop_frame(sel);
                sel = hit;
                d.draw_frame(sel, false);
                clicked = true;
                break;
            }
        } else if (k == keycode::right || k == keycode::tab) {
            next = (sel + 1) % d.nb;
        } else if (k == keycode::left) {
            next = (sel + d.nb - 1) % d.nb;
        }
        if (next != sel) {
            m_cursor_off(h);
            d.drop_frame(sel);
            sel = next;
            d.draw_frame(sel, true);
            m_cursor_on(h);
        }
    }

    h_set_text_fg(h, fg);
    h_set_text_bg(h, bg);
    i16 result = -1;
    if (d.nb > 0 && (clicked || k == keycode::enter)) {
        m_while_hidden(h, [&] { h_draw_button(h, i16(lefts[sel]), d.by, buttons[sel], 0); });
        m_cursor_on(h);
        wait_left_up(h);
        result = i16(sel);
    }
    m_cursor_off(h);
    if (save) {
        h_restore_rect(h, x1, y1, x2, y2, h_load_far(h, book + book_dialog));
        h_free_saved(h, book + book_dialog);
    }
    if (shown) m_cursor_on(h);
    h.rt.rt_mem_free(book);
    return result;
}

i16 h_button_centered(hlib& h, h_lines lines, h_lines buttons, bool save) {
    const i16 w = h_lines_width(h, lines);
    const i16 t = i16(h_lines_height(h, lines) + 16 * f_scale_h(h) + 55);
    const i16 cx = i16((h_scr_x1(h) + h_scr_x2(h)) / 2), cy = i16((h_scr_y1(h) + h_scr_y2(h)) / 2);
    const i16 hw = i16((w + 33) / 2), hh = i16(t / 2);
    return h_button_dialog(h, i16(cx - hw), i16(cy - hh), i16(cx + hw), i16(cy + hh), lines,
                           buttons, save);
}

void _H_BUTTON(hlib& h) {
    const auto lines = h_lines_from<button_max_lines>(h, 1);
    const auto buttons = h_lines_from<button_max>(h, 2);
    const bool save = (h.rt.rt_param_type(3) & rt::type::logical) && h.rt.rt_param_bool(3);
    h.rt.rt_ret_num(i16(h_button_centered(h, lines.lines(), buttons.lines(), save) + 1));
}

} // namespace hangul
