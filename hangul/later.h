// Routines the glyph output calls that belong to the library's later
// components. The mouse cursor and the screen save have their own files;
// until the glyph effects land, glyphs are written as they are built.
#pragma once
#include "hangul/font.h"
#include "hangul/hlib.h"
#include "hangul/mouse.h"
#include "hangul/save.h"

namespace hangul {

// The glyph effects of the attribute for n (16: 8-wide, 32: 16-wide, -32:
// glyph files), applied in place; none yet.
void f_apply_effects(hlib& h, far_ptr<u8> glyph, i16 n);
// The output installers' last step: the effect routines into their slots.
void f_install_effects(hlib& h);

} // namespace hangul
