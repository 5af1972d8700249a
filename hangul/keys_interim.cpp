// A plain key reader for the dialogs while the library's own (with Hangul
// composition, the idle routine and the mouse-key switch) is not in the
// build. Its definitions are weak, so the full reader replaces them as
// soon as it is linked; this file then goes.
#include "hangul/image.h"
#include "hangul/keys_api.h"
#include "hangul/mouse.h"
#include "hangul/video.h"

namespace hangul {

namespace {
constexpr u8 bios_keyboard = 0x16;
constexpr u8 read_key = 0x00, test_key = 0x01, shift_flags = 0x02;
constexpr u8 space_scan = 0x39;
constexpr u8 shift_bits = 0x03, ctrl_bit = 0x04, alt_bit = 0x08;
constexpr u16 zero_flag = 0x0040; // the key test's "no key waiting"

pc::crt::REGS bios(hlib& h, u8 service) {
    pc::crt::REGS r{};
    r.h.ah = service;
    h.dos.int86(bios_keyboard, &r, &r);
    return r;
}

bool key_waiting(hlib& h) {
    return !(bios(h, test_key).x.flags & zero_flag);
}

i16 read_one(hlib& h) {
    const pc::crt::REGS k = bios(h, read_key);
    const u8 flags = bios(h, shift_flags).h.al;
    if (k.h.ah == space_scan) {
        if (flags & shift_bits) return 500;
        if (flags & alt_bit) return 510;
        if (flags & ctrl_bit) return 520;
    }
    if (k.h.al == 0) return i16(key::extended + k.h.ah);
    return k.h.al;
}

i16 mouse_key(hlib& h) {
    if (!m_active(h)) return key::none;
    if (m_left_down(h)) return key::mouse_left;
    if (m_right_down(h)) return key::mouse_right;
    if (m_middle_down(h)) return key::mouse_middle;
    return key::none;
}

// The box is shown pressed until the left button is let go.
i16 box_click(hlib& h, i16 x, i16 y, void (*down)(hlib&, i16, i16), void (*up)(hlib&, i16, i16),
              i16 code) {
    m_cursor_off(h);
    down(h, x, y);
    m_cursor_on(h);
    while (m_left_down(h))
        h_poll_idle(h);
    m_cursor_off(h);
    up(h, x, y);
    m_cursor_on(h);
    return code;
}
} // namespace

[[gnu::weak]] i16 hin_get_key(hlib& h, u16 poll) {
    if (!poll) {
        while (!key_waiting(h)) {
        }
        return read_one(h);
    }
    const bool waiting = key_waiting(h);
    if (const i16 m = mouse_key(h); m != key::none) return m;
    return waiting ? read_one(h) : key::none;
}

[[gnu::weak]] i16 hin_key_or_box(hlib& h, i16 x1, i16 y1, i16 x2, i16) {
    const bool shown = m_visible(h);
    if (m_left_down(h)) {
        i16 mx, my;
        m_get_pos(h, mx, my);
        if (y1 + 8 < my && my < y1 + 28) {
            if (x1 + 8 < mx && mx < x1 + 24)
                return box_click(h, i16(x1 + 8), i16(y1 + 8), h_draw_mark2, h_draw_mark1,
                                 key::box1);
            if (x2 - 24 < mx && mx < x2 - 8)
                return box_click(h, i16(x2 - 24), i16(y1 + 8), h_draw_mark4, h_draw_mark3,
                                 key::box2);
        }
    }
    const i16 k = hin_get_key(h, 1);
    if (shown)
        m_cursor_on(h);
    else
        m_cursor_off(h);
    return k;
}

} // namespace hangul
