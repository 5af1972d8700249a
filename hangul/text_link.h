// What the frames, windows and dialogs take from the text renderer: a text
// drawn from its top-left corner, the glyph scale factors and the two
// glyph attribute bytes, noted and put back around a drawing.
#pragma once
#include "hangul/hlib.h"

namespace hangul {

// The text at (x, y), in the current text colours, escapes included.
void h_frame_say(hlib& h, i16 x, i16 y, far_ptr<char> s);

// The width factor w (1-3) and the height factor (1-4); fw = 2^(w-1) is
// the width of a byte in units of 8 pixels.
u16 h_scale_fw(hlib& h);
u16 h_scale_fh(hlib& h);

struct h_glyph_look {
    u16 w, hf;
    u8 narrow, wide;
};
h_glyph_look h_look_note(hlib& h);
// Both factors 1 by 1.
void h_look_unit(hlib& h);
// The attribute bytes first, then the factors.
void h_look_put(hlib& h, const h_glyph_look& g);

} // namespace hangul
