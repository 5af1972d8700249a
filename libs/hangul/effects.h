// Glyph effects and scaling: the three attribute bytes and the seven
// effect routines they choose, the width and height factors, and the
// scaled writer that takes the plain writers' place while a factor is
// above 1.
#pragma once
#include "libs/hangul/hlib.h"

namespace hangul {

// Attribute bits: NORMAL alone means no effect.
namespace attr {
constexpr u8 normal = 1, reverse = 2, dim = 4, shadow = 8, threed = 16, outline = 32, under = 64,
             bold = 128;
}

inline void f_set_attr_narrow(hlib& h, u8 a) {
    h.fx.attr_narrow = a;
}
inline void f_set_attr_wide(hlib& h, u8 a) {
    h.fx.attr_wide = a;
}
inline void f_set_attr_cache(hlib& h, u8 a) {
    h.fx.attr_cache = a;
}
inline u8 f_attr_narrow(hlib& h) {
    return h.fx.attr_narrow;
}
inline u8 f_attr_wide(hlib& h) {
    return h.fx.attr_wide;
}
inline u8 f_attr_cache(hlib& h) {
    return h.fx.attr_cache;
}

// Slots outside 0-6 hold nothing.
void f_set_effect(hlib& h, effect_fn f, u16 slot);
void f_call_effect(hlib& h, far_ptr<u8> glyph, i16 count, u16 slot);
// count 16: the 8-wide attribute; 32: the 16-wide one; -32: the glyph
// files' attribute on a 32-byte glyph.
void f_apply_effects(hlib& h, far_ptr<u8> glyph, i16 count);

void f_fx_reverse(hlib& h, far_ptr<u8> glyph, i16 count);
void f_fx_dim(hlib& h, far_ptr<u8> glyph, i16 count);
void f_fx_shadow(hlib& h, far_ptr<u8> glyph, i16 count);
void f_fx_threed(hlib& h, far_ptr<u8> glyph, i16 count);
void f_fx_outline(hlib& h, far_ptr<u8> glyph, i16 count);
void f_fx_bold(hlib& h, far_ptr<u8> glyph, i16 count);
void f_fx_under(hlib& h, far_ptr<u8> glyph, i16 count);
// The seven routines into their slots, the output installers' last step;
// the writer slots follow the scale factors again afterwards.
void f_install_effects(hlib& h);

void f_set_scale_w(hlib& h, i16 w);
void f_set_scale_h(hlib& h, i16 hf);
inline u16 f_scale_w(hlib& h) {
    return h.fx.width_factor;
}
inline u16 f_scale_h(hlib& h) {
    return h.fx.height_factor;
}
u16 h_pow2(u16 a, u16 b);
void f_widen_bits(far_ptr<u8> src, far_ptr<u8> dst, u16 count);
void f_scale_width(hlib& h, far_ptr<u8> src, far_ptr<u8> dst, u16 count);
void f_scale_height(hlib& h, far_ptr<u8> src, far_ptr<u8> dst, u16 row_bytes, u16 rows);
void f_draw_scaled(hlib& h, i16 x, i16 y, far_ptr<u8> glyph, u8 colour);

} // namespace hangul
