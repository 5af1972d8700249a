// The key reader: BIOS words through INT 16h, polled, never hooked.
#include "libs/hangul/key.h"

#include "libs/hangul/image.h"
#include "libs/hangul/mouse.h"
#include "libs/hangul/video.h"
#include "pc/facts/bda.h"

namespace hangul {

namespace {
namespace shift = pc::bda::shift;

constexpr u8 bios_keyboard = 0x16;
namespace svc {
constexpr u8 read = 0x00, test = 0x01, flags = 0x02, store = 0x05;
}
constexpr u16 zero_flag = 0x0040;
constexpr u8 space_scan = 0x39;

// Keypad 0-9, *, -, + and the decimal point.
constexpr u8 keypad_scans[14] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73, 55, 74, 78, 83};

bool shifted(u8 flags) {
    return flags & (shift::left_shift | shift::right_shift);
}

i16 jamo_key(u16 n) {
    return i16(keycode::jamo + n);
}

// The 3-set word for a key, or the key's own character where the tables
// have nothing to say: past scan code 53 (the table's end) and where the
// Shift table holds 0 (a character typed on the keypad with Alt while
// Shift is down comes with scan code 0).
i16 kbd3_key(u8 scan, u8 ch, bool shift_down) {
    if (scan >= kbd3_scans) return ch;
    const u16 w = shift_down ? kbd3_shift[scan] : kbd3_plain[scan];
    return w ? i16(w) : i16(ch);
}
} // namespace

void hin_no_idle(hlib&) {}
void hin_idle(hlib& h) {
    h.key.idle(h);
}

int hin_bioskey(hlib& h, u8 service) {
    pc::crt::REGS r{};
    r.h.ah = service;
    h.crt.int86(bios_keyboard, &r, &r);
    if (service & 1) {
        if (r.x.flags & zero_flag) return 0;
        return r.x.ax ? int(r.x.ax) : -1;
    }
    if (service == svc::flags) return r.h.al;
    return r.x.ax;
}

bool hin_is_keypad(u8 scan) {
    for (u8 k : keypad_scans)
        if (k == scan) return true;
    return false;
}

i16 hin_read_key(hlib& h) {
    const u16 word = u16(hin_bioskey(h, svc::read));
    const u8 flags = u8(hin_bioskey(h, svc::flags));
    const u8 scan = u8(word >> 8), ch = u8(word);
    if (scan == space_scan) {
        if (shifted(flags)) return keycode::shift_space;
        if (flags & shift::alt) return keycode::alt_space;
        if (flags & shift::ctrl) return keycode::ctrl_space;
    }
    if (ch == 0) return i16(keycode::ext_base + scan);
    if (ch <= 32) return ch;
    if (h.hin.han_mode == 1) {
        if (h.hin.kbd_type == 2) {
            const u8 up = u8(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
            if (up >= 'A' && up <= 'Z')
                return jamo_key(kbd2_letters[up - 'A'][shifted(flags) ? 1 : 0]);
        } else if (h.hin.kbd_type == 3) {
            if (hin_is_keypad(scan)) return ch;
            return kbd3_key(scan, ch, shifted(flags));
        }
    }
    return ch;
}

i16 hin_mouse_key(hlib& h) {
    if (!m_active(h)) return keycode::none;
    if (m_left_down(h)) return keycode::mouse_left;
    if (m_right_down(h)) return keycode::mouse_right;
    if (m_middle_down(h)) return keycode::mouse_middle;
    return keycode::none;
}

i16 hin_get_key(hlib& h, bool poll) {
    hin_idle(h);
    if (!poll) {
        while (!hin_bioskey(h, svc::test))
            hin_idle(h);
        return hin_read_key(h);
    }
    // The keyboard is looked at before the buttons. The mouse driver
    // reports a change of the buttons at such a look, and only while no
    // key waits in the ring: so a waiting key is read first (a held button
    // would otherwise answer for ever and the key, and the release, never
    // come), and a button let go since the last read no longer answers as
    // held, so that a caller looping on a held button sees the release.
    const bool waiting = hin_bioskey(h, svc::test) != 0;
    if (!waiting && h.key.mouse_keys) return hin_mouse_key(h);
    if (!waiting) return keycode::none;
    return hin_read_key(h);
}

i16 hin_space_chord(hlib& h, i16 key) {
    if (key != keycode::space) return key;
    const u8 flags = u8(hin_bioskey(h, svc::flags));
    if (shifted(flags)) return keycode::shift_space;
    if (flags & shift::alt) return keycode::alt_space;
    if (flags & shift::ctrl) return keycode::ctrl_space;
    return key;
}

namespace {
// The title box's press: the pressed image while the button is held, then
// the box at rest. The mouse cursor is hidden around each and shown again
// only if it was shown. The driver reports the release at the machine's pump
// points, so the wait polls the keyboard (a BIOS call) as it goes.
void press_box(hlib& h, i16 x, i16 y, void (*pressed)(hlib&, i16, i16),
               void (*rest)(hlib&, i16, i16)) {
    m_while_hidden(h, [&] { pressed(h, x, y); });
    while (m_left_down(h)) {
        hin_idle(h);
        hin_bioskey(h, svc::test);
    }
    m_while_hidden(h, [&] { rest(h, x, y); });
}
} // namespace

// The title bar's height is fixed, so the bottom edge (y2) plays no part.
i16 hin_key_or_box(hlib& h, i16 x1, i16 y1, i16 x2, i16 /*y2*/) {
    const bool shown = m_visible(h);
    if (m_left_down(h)) {
        i16 mx = 0, my = 0;
        m_get_pos(h, mx, my);
        const bool row = y1 + 8 < my && my < y1 + 28;
        if (row && x1 + 8 < mx && mx < x1 + 24) {
            press_box(h, i16(x1 + 8), i16(y1 + 8), h_draw_mark2, h_draw_mark1);
            return keycode::box1;
        }
        if (row && x2 - 24 < mx && mx < x2 - 8) {
            press_box(h, i16(x2 - 24), i16(y1 + 8), h_draw_mark4, h_draw_mark3);
            return keycode::box2;
        }
    }
    const i16 k = hin_get_key(h, true);
    if (shown)
        m_cursor_on(h);
    else
        m_cursor_off(h);
    return k;
}

void H_PUTKEY(hlib& h) {
    pc::crt::REGS r{};
    r.h.ah = svc::store;
    r.h.cl = u8(h.rt.rt_param_num(1));
    r.h.ch = u8(h.rt.rt_param_num(2));
    h.crt.int86(bios_keyboard, &r, &r);
}

void H_SHIFT(hlib& h) {
    h.rt.rt_ret_bool(shifted(u8(hin_bioskey(h, svc::flags))));
}

void h_poll_idle(hlib& h) {
    (void)hin_bioskey(h, svc::test);
}

} // namespace hangul
