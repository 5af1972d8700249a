// The font component's glyph routines that the text renderer calls: an
// English character, a user character and a Hangul syllable, each drawn at
// the text position from the fonts in place, each advancing `text_x` by
// its width.
#pragma once
#include "hangul/hlib.h"

namespace hangul {

// Byte i of s as an 8-wide glyph of `eng_font`.
void f_draw_eng(hlib& h, far_ptr<char> s, u16 i);
// The pair at i as a glyph of `user_font` (lead D4h, trail 80h-FFh).
void f_draw_user(hlib& h, far_ptr<char> s, u16 i);
// The Johab pair at i composed from the jamo fonts.
void f_draw_hangul(hlib& h, far_ptr<char> s, u16 i);
// first 1: copies `words` words; otherwise ORs each source word in.
void f_merge_glyph(u16 first, far_ptr<u8> dst, far_ptr<u8> src, u16 words);

} // namespace hangul
