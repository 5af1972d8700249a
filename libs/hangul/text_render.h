// The text renderer: a zero-terminated string walked byte by byte, each
// character sent to its glyph routine at the text position; the writer
// with background cells; the '/' escapes; the text position; the tests of
// where a byte position falls in a two-byte character.
#pragma once
#include "libs/hangul/hlib.h"

namespace hangul {

// The escape names: colours 0-15 and the attribute bits 1 << k.
extern const char* const color_names[16];
extern const char* const attr_names[8];

// The library's glyph buffer (32 bytes) in the data segment; null when
// fixed memory is exhausted. Glyph routines build their glyph here.
far_ptr<u8> h_glyph_buf(hlib& h);

void h_text_render(hlib& h, i16 x, i16 y, far_ptr<char> s);
void h_text_here(hlib& h, far_ptr<char> s);
u16 h_text_draw(hlib& h, i16 x, i16 y, far_ptr<char> s);
void h_say_color(hlib& h, i16 x, i16 y, far_ptr<char> s, u16 colour);
void h_say_colors(hlib& h, i16 x, i16 y, far_ptr<char> s, u16 fg, u16 bg);
void h_say_on_bg(hlib& h, i16 x, i16 y, far_ptr<char> s, u16 bg);
void h_say_shadowed(hlib& h, i16 x, i16 y, far_ptr<char> s, u16 fg, u16 shadow, i16 d);
// The formatted text (at most 259 characters; the rest is cut) on
// background cells.
void h_printf_at(hlib& h, i16 x, i16 y, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void h_printf(hlib& h, const char* format, ...) __attribute__((format(printf, 2, 3)));

inline void h_set_text_pos(hlib& h, i16 x, i16 y) {
    h.text.text_x = x;
    h.text.text_y = y;
}
inline i16 h_text_x(hlib& h) {
    return h.text.text_x;
}
inline i16 h_text_y(hlib& h) {
    return h.text.text_y;
}

void h_bg_cell16(hlib& h, i16 x, i16 y, u16 colour);
void h_bg_cell8(hlib& h, i16 x, i16 y, u16 colour);

void h_escapes_install(hlib& h);
inline void h_escapes_on(hlib& h) {
    h.text.escapes_on = 1;
}
inline void h_escapes_off(hlib& h) {
    h.text.escapes_on = 0;
}
void h_escape_parser(hlib& h, far_ptr<char> s, u16& i);

u16 f_call_hanja(hlib& h, far_ptr<char> s, u16 i);
u16 f_call_graph(hlib& h, far_ptr<char> s, u16 i);
void h_call_escape(hlib& h, far_ptr<char> s, u16& i);

u16 f_is_user(far_ptr<char> s, u16 i);
u16 f_is_symbol(far_ptr<char> s, u16 i);
u16 f_is_hanja(far_ptr<char> s, u16 i);

// What byte n (counted from 1) of s is: 0 a one-byte character, 1 a lead
// byte, 2 a trail byte.
u16 h_dbcs_half(hlib& h, far_ptr<char> s, i16 n);
u16 h_half_fwd(far_ptr<char> s, i16 n);
u16 h_half_back(far_ptr<char> s, i16 n);

} // namespace hangul
