// The composed input: jamo keys fed to the automaton, the syllable being
// composed drawn at the text position in the composition colours, the input
// cursor on the first key, and the functions the shell reads Hangul text
// with, one character at a time.
#include "libs/hangul/effects.h"
#include "libs/hangul/hin.h"
#include "libs/hangul/key.h"
#include "libs/hangul/ks.h"
#include "libs/hangul/mouse.h"
#include "libs/hangul/text_render.h"
#include "libs/hangul/video.h"
#include "libs/hangul/xor.h"

namespace hangul {

namespace {
constexpr u8 cursor_colour = 15;

// A composition is under way only once the automaton has its tables and a
// syllable: before H_ININIT there are no pair tables and maybe no step to
// feed (H_KBD2SET alone installs only the step and the compound finals),
// and before the first H_INITCODE the fields hold the zeros of the load.
// Whatever is missing is put in order here, instead of losing the key or
// handing the zeros on as a syllable; what is installed stays.
void ensure_started(hlib& h) {
    if (!h.st.pair_tab || !h.st.dbl_initial_tab || !h.st.cvowel_tab) hin_init_tables(h);
    if (!h.st.key_step_hook || !h.st.cfinal_tab) hin_set_layout(h, h.hin.kbd_type);
    if (!h.st.initial_code || !h.st.medial_code || !h.st.final_code) hin_reset(h);
}

void put_code(u8* bytes, u16 code) {
    bytes[0] = u8(code >> 8);
    bytes[1] = u8(code);
    bytes[2] = 0;
}

// The two bytes as a short text in the PC's memory, for the renderer and the
// KS conversion; gone when `f` returns.
template <class F> void with_text(hlib& h, u8 b0, u8 b1, F f) {
    const far_ptr<u8> p = h.rt.rt_mem_alloc(3);
    if (!p) return;
    p[0] = b0;
    p[1] = b1;
    p[2] = 0;
    f(h.crt.MK_FP(p.seg(), p.off()));
    h.rt.rt_mem_free(p);
}

void show_bytes(hlib& h, i16 x, i16 y, u8 b0, u8 b1) {
    with_text(h, b0, b1, [&](far_ptr<char> t) { hin_show_composing(h, x, y, t); });
}
void show_code(hlib& h, i16 x, i16 y, u16 code) {
    show_bytes(h, x, y, u8(code >> 8), u8(code));
}
void show_blank(hlib& h, i16 x, i16 y) {
    show_bytes(h, x, y, ' ', ' ');
}

// The completed bytes in KS C 5601, when the shell works in that code.
void done_to_ks(hlib& h) {
    with_text(h, h.key.done[0], h.key.done[1], [&](far_ptr<char> t) {
        f_str_to_ks(t);
        h.key.done[0] = u8(t[0]);
        h.key.done[1] = u8(t[1]);
    });
}

void xor_cursor(hlib& h, i16 x, i16 y) {
    m_while_hidden(h, [&] { h_xor_cell(h, x, i16(y + 16 * (f_scale_h(h) - 1)), cursor_colour); });
}

// The KS code mode is off while a read runs, since the automaton and the
// fonts speak Johab; it comes back on at the end.
struct KsOff {
    hlib& h;
    u16 was;
    explicit KsOff(hlib& lib) : h(lib), was(h_ks_mode(lib)) {
        if (was) h_set_ks_mode(h, 0);
    }
    void restore() {
        if (was) h_set_ks_mode(h, was);
    }
};
} // namespace

void hin_clear_cur(hlib& h) {
    h.key.cur[0] = h.key.cur[1] = h.key.cur[2] = 0;
}
void hin_clear_buf(hlib& h) {
    h.key.done[0] = h.key.done[1] = h.key.done[2] = 0;
    h.key.done_count = 0;
}

void hin_show_composing(hlib& h, i16 x, i16 y, far_ptr<char> text) {
    const u8 narrow = f_attr_narrow(h), wide = f_attr_wide(h);
    const u8 fg = h_text_fg(h), bg = h_text_bg(h);
    m_while_hidden(h, [&] {
        h_set_text_fg(h, h.key.in_fg);
        h_set_text_bg(h, h.key.in_bg);
        f_set_attr_narrow(h, h.key.in_attr);
        f_set_attr_wide(h, h.key.in_attr);
        h_text_draw(h, x, y, text);
        f_set_attr_narrow(h, narrow);
        f_set_attr_wide(h, wide);
        h_set_text_fg(h, fg);
        h_set_text_bg(h, bg);
    });
}

void hin_key_jamo(hlib& h, u16 n, i16 x, i16 y) {
    ensure_started(h);
    u16 code = n;
    const u16 done = hin_feed(h, code);
    // One syllable fits the completed bytes; a caller that lets a second
    // one come before taking the first loses the older.
    if (done) {
        if (h.key.done_count > 0) hin_clear_buf(h);
        put_code(h.key.done, done);
        h.key.done_count = 2;
    }
    put_code(h.key.cur, code);
    show_code(h, x, y, code);
}

void hin_key_other(hlib& h, i16 x, i16 y) {
    hin_reset(h);
    show_blank(h, x, y);
    h.key.done[0] = h.key.cur[0];
    h.key.done[1] = h.key.cur[1];
    hin_clear_cur(h);
}

u16 hin_key_backspace(hlib& h, i16 x, i16 y) {
    ensure_started(h);
    const u16 answer = hin_backspace(h);
    if (answer == hin_bs::backspace) return 1;
    if (answer == hin_bs::emptied) {
        show_blank(h, x, y);
        hin_clear_cur(h);
        return 2;
    }
    // The composing bytes follow the syllable, so that a key ending the
    // composition now hands over what is shown.
    put_code(h.key.cur, hin_code(h));
    show_code(h, x, y, hin_code(h));
    return 0;
}

void _H_GETKEY(hlib& h) {
    const i16 x = h_text_x(h), y = h_text_y(h);
    KsOff ks(h);
    ensure_started(h);
    bool cursor = true;
    if (h.key.carried > 1) {
        show_code(h, x, y, hin_code(h));
        cursor = false;
    }
    i16 key = keycode::none;
    for (;;) {
        if (cursor) xor_cursor(h, x, y);
        do
            key = hin_get_key(h, true);
        while (key == keycode::none);
        if (cursor) {
            xor_cursor(h, x, y);
            cursor = false;
        }
        if (u16(key) & keycode::jamo) {
            hin_key_jamo(h, u16(u16(key) & ~keycode::jamo), x, y);
            if (h.key.done_count > 1) break;
        } else if (key == keycode::backspace) {
            if (hin_key_backspace(h, x, y) == 1 || h.key.done_count > 1) break;
        } else {
            if (!hin_is_empty(h)) hin_key_other(h, x, y);
            break;
        }
    }
    if (ks.was) done_to_ks(h);
    ks.restore();
    h.rt.rt_store_num(h.key.done[0], 1);
    h.rt.rt_store_num(h.key.done[1], 2);
    h.key.carried = h.key.done_count;
    hin_clear_buf(h);
    h_set_text_pos(h, x, y);
    h.rt.rt_ret_num(key);
}

void H_INITCODE(hlib& h) {
    hin_clear_cur(h);
    hin_clear_buf(h);
    hin_reset(h);
    h.key.carried = 0;
    h.key.step_status = 1;
}

namespace {
void store3(hlib& h, long a, long b, long c) {
    h.rt.rt_store_num(a, 1);
    h.rt.rt_store_num(b, 2);
    h.rt.rt_store_num(c, 3);
}
} // namespace

// One step of the composed input for a key waiting in the BIOS buffer.
// With none waiting (or no mouse button to report) the step reads nothing:
// it returns 0 and changes neither the parameters nor the composition.
void H_KEYSTEP(hlib& h) {
    const i16 x = h_text_x(h), y = h_text_y(h);
    KsOff ks(h);
    ensure_started(h);
    if (h.key.carried > 1) show_code(h, x, y, hin_code(h));
    const i16 given = h.rt.rt_param_num(1);
    const i16 key = hin_get_key(h, true);
    u16 status = 0;
    if (key == keycode::none) {
        h_set_text_pos(h, x, y);
        ks.restore();
        h.rt.rt_ret_num(0);
        return;
    }
    const bool jamo = u16(key) & keycode::jamo;
    u16 bs = 0;
    if (jamo) {
        hin_key_jamo(h, u16(u16(key) & ~keycode::jamo), x, y);
    } else if (key == keycode::backspace) {
        h.key.carried = 0;
        bs = hin_key_backspace(h, x, y);
        if (bs == 2) with_text(h, ' ', ' ', [&](far_ptr<char> t) { h_text_draw(h, x, y, t); });
    }
    if (jamo || (key == keycode::backspace && bs != 1)) {
        if (h.key.done_count > 1) {
            // The syllable comes in the shell's code, as from _H_GETKEY.
            if (ks.was) done_to_ks(h);
            store3(h, h.key.done[0], h.key.done[1], 0);
            h.key.carried = h.key.done_count;
            hin_clear_buf(h);
            status = 3;
            h.key.step_status = 2;
        } else {
            store3(h, 0, 0, 0);
            status = h.key.step_status = 2;
        }
    } else if (key == keycode::backspace) {
        h.rt.rt_store_num(0, 2);
        h.rt.rt_store_num(0, 3);
        hin_clear_buf(h);
        status = h.key.step_status = 1;
    } else {
        if (!hin_is_empty(h)) hin_key_other(h, x, y);
        if (h.key.step_status == 2) {
            if (ks.was) done_to_ks(h);
            store3(h, h.key.done[0], h.key.done[1], hin_space_chord(h, given));
            status = h.key.step_status = 4;
        } else {
            store3(h, hin_space_chord(h, given), 0, 0);
            status = h.key.step_status = 1;
        }
        h.key.carried = 0;
        hin_clear_buf(h);
    }
    h_set_text_pos(h, x, y);
    ks.restore();
    h.rt.rt_ret_num(i16(status));
}

void H_INCOLOR(hlib& h) {
    h.key.in_fg = u8(h.rt.rt_param_num(1));
    h.key.in_bg = u8(h.rt.rt_param_num(2));
}

void H_GETINCOL(hlib& h) {
    h.rt.rt_store_num(h.key.in_fg, 1);
    h.rt.rt_store_num(h.key.in_bg, 2);
}

void H_INATTR(hlib& h) {
    const u8 old = h.key.in_attr;
    if (h.rt.rt_param_count() > 0) h.key.in_attr = u8(h.rt.rt_param_num(1));
    h.rt.rt_ret_num(old);
}

} // namespace hangul
