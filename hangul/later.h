// Routines the video drivers call that belong to the library's later
// components. The mouse cursor and the screen save have their own files;
// until the font component lands its installer puts the adapter's plain
// glyph writers and the glyph effects in place.
#pragma once
#include "hangul/hlib.h"
#include "hangul/mouse.h"
#include "hangul/save.h"

namespace hangul {

// The glyph-output installers.
void f_install_herc_out(hlib& h);
void f_install_vga_out(hlib& h);

} // namespace hangul
