#include "hangul/later.h"

#include "hangul/effects.h"
#include "hangul/herc.h"
#include "hangul/vga.h"
#include "hangul/video.h"

namespace hangul {

void f_install_herc_out(hlib& h) {
    f_set_wide_out(h, h_herc_glyph16);
    f_set_narrow_out(h, h_herc_glyph8);
    f_set_block_out(h, h_herc_bitmap);
    f_install_effects(h);
}

void f_install_vga_out(hlib& h) {
    f_set_wide_out(h, h_vga_glyph16_m3);
    f_set_narrow_out(h, h_vga_glyph8_m3);
    f_set_block_out(h, h_vga_bitmap);
    f_install_effects(h);
}

} // namespace hangul
