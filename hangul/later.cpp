#include "hangul/later.h"

#include "hangul/herc.h"
#include "hangul/vga.h"
#include "hangul/video.h"

namespace hangul {

u8 m_visible(hlib& h) { return h.mouse.visible; }
void m_cursor_off(hlib& h) { h.mouse.visible = 0; }
void m_cursor_on(hlib& h) {
    if (m_active(h)) h.mouse.visible = 1;
}

void h_vga_save_vm(hlib&, i16, i16, i16, i16, far_ptr<u8>) {}
void h_vga_restore_vm(hlib&, i16, i16, i16, i16, far_ptr<u8>) {}
void h_herc_save_vm(hlib&, i16, i16, i16, i16, far_ptr<u8>) {}
void h_herc_restore_vm(hlib&, i16, i16, i16, i16, far_ptr<u8>) {}

void f_install_herc_out(hlib& h) {
    f_set_wide_out(h, h_herc_glyph16);
    f_set_narrow_out(h, h_herc_glyph8);
    f_set_block_out(h, h_herc_bitmap);
}

void f_install_vga_out(hlib& h) {
    f_set_wide_out(h, h_vga_glyph16_m3);
    f_set_narrow_out(h, h_vga_glyph8_m3);
    f_set_block_out(h, h_vga_bitmap);
}

} // namespace hangul
