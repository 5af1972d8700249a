#include "hangul/text_shim.h"

#include "hangul/font.h"
#include "hangul/video.h"

namespace hangul {

namespace {
constexpr u8 lead_min = 0x80;
u8 at(far_ptr<char> s, u16 i) { return u8(s[i]); }

void draw(hlib& h, far_ptr<char> s, bool cells) {
    for (u16 i = 0; at(s, i);) {
        const i16 x = h.text.text_x, y = h.text.text_y;
        if (at(s, i) >= lead_min) {
            if (!at(s, u16(i + 1))) return;
            if (cells) h_fill_rect(h, x, y, i16(x + 15), i16(y + 15), h.text_bg);
            f_draw_hangul(h, s, i);
            i = u16(i + 2);
        } else {
            if (cells) h_fill_rect(h, x, y, i16(x + 7), i16(y + 15), h.text_bg);
            f_draw_eng(h, s, i);
            ++i;
        }
    }
}
} // namespace

u16 h_text_draw(hlib& h, i16 x, i16 y, far_ptr<char> s) {
    if (!s) return 0;
    h_set_text_pos(h, x, y);
    draw(h, s, true);
    return rt::Runtime::rt_str_len(s);
}

void h_text_here(hlib& h, far_ptr<char> s) {
    if (s) draw(h, s, false);
}

u16 h_dbcs_half(hlib&, far_ptr<char> s, i16 n) {
    if (!s || n <= 0 || int(n) > int(rt::Runtime::rt_str_len(s))) return 0;
    for (i16 p = 1; p <= n;) {
        if (at(s, u16(p - 1)) & lead_min) {
            if (p == n) return 1;
            if (p + 1 == n) return 2;
            p = i16(p + 2);
        } else {
            if (p == n) return 0;
            ++p;
        }
    }
    return 0;
}

} // namespace hangul
