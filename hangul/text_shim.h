// The few text routines the key input and the terminal draw through, in
// their plainest form: a text drawn from a place on background cells, a
// text drawn at the text position, the two-byte test of a string's last
// byte, the glyph attributes and the height factor. The text renderer
// takes their place.
#pragma once
#include "hangul/hlib.h"

namespace hangul {

inline void h_set_text_pos(hlib& h, i16 x, i16 y) {
    h.text.text_x = x;
    h.text.text_y = y;
}
inline i16 h_text_x(hlib& h) { return h.text.text_x; }
inline i16 h_text_y(hlib& h) { return h.text.text_y; }

u16 h_text_draw(hlib& h, i16 x, i16 y, far_ptr<char> s);
void h_text_here(hlib& h, far_ptr<char> s);
// What byte n (counted from 1) of s is: 0 a one-byte character, 1 a lead
// byte, 2 a trail byte.
u16 h_dbcs_half(hlib& h, far_ptr<char> s, i16 n);

inline u8 f_attr_narrow(hlib&) { return 1; }
inline u8 f_attr_wide(hlib&) { return 1; }
inline void f_set_attr_narrow(hlib&, u8) {}
inline void f_set_attr_wide(hlib&, u8) {}
inline u16 f_scale_h(hlib&) { return 1; }

} // namespace hangul
