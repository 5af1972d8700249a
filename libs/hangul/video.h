// The library's video state: adapter detection and set-up, the switch
// between BIOS text mode and graphics mode, the DAC, bounds and colours,
// the installers of the driver table and the dispatchers that call
// through it.
#pragma once
#include "libs/hangul/hlib.h"

namespace hangul {

// BIOS video mode by adapter setting.
extern const u16 vga_modes[9];
// DAC register of each colour 0-15 (the 16-colour attribute palette).
extern const u8 dac_index[16];

void h_video_detect(hlib& h);
void h_herc_setup(hlib& h, u16 s);
void h_vga_setup(hlib& h, u16 s);
void h_set_video_mode(hlib& h, u16 graphics);
void h_herc_graphics(hlib& h);
void h_herc_crtc_400(hlib& h);
void h_herc_crtc_720(hlib& h);
void m_herc400_setup(hlib& h);
void h_vga_graphics(hlib& h);
void h_bios_set_mode(hlib& h, i16 mode);
u16 h_bios_get_mode(hlib& h);
// The BIOS mode the adapter checks go by: the mode byte, except that while
// the mouse is started its 74h stands for the mode kept at the start.
u16 h_adapter_mode(hlib& h);
u16 h_is_vga(hlib& h);
u16 h_is_herc(hlib& h);
// Colours outside 0-15 have no DAC register: they set and read nothing.
void h_dac_set(hlib& h, i16 colour, u8 r, u8 g, u8 b);
void h_dac_get(hlib& h, i16 colour, far_ptr<u16> r, far_ptr<u16> g, far_ptr<u16> b);

void h_set_scr_bounds(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2);
void h_set_win_bounds(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2);
inline i16 h_scr_x1(hlib& h) {
    return h.st.scr_x1;
}
inline i16 h_scr_y1(hlib& h) {
    return h.st.scr_y1;
}
inline i16 h_scr_x2(hlib& h) {
    return h.st.scr_x2;
}
inline i16 h_scr_y2(hlib& h) {
    return h.st.scr_y2;
}
inline i16 h_win_x1(hlib& h) {
    return h.st.win_x1;
}
inline i16 h_win_y1(hlib& h) {
    return h.st.win_y1;
}
inline i16 h_win_x2(hlib& h) {
    return h.st.win_x2;
}
inline i16 h_win_y2(hlib& h) {
    return h.st.win_y2;
}
inline void h_set_con_fg(hlib& h, u16 c) {
    h.con_fg = u8(c);
}
inline void h_set_con_bg(hlib& h, u16 c) {
    h.con_bg = u8(c);
}
inline void h_set_text_fg(hlib& h, u16 c) {
    h.text_fg = u8(c);
}
inline void h_set_text_bg(hlib& h, u16 c) {
    h.text_bg = u8(c);
}
inline u8 h_con_fg(hlib& h) {
    return h.con_fg;
}
inline u8 h_con_bg(hlib& h) {
    return h.con_bg;
}
inline u8 h_text_fg(hlib& h) {
    return h.text_fg;
}
inline u8 h_text_bg(hlib& h) {
    return h.text_bg;
}
inline void h_set_planes(hlib& h, u16 p) {
    h.text.planes = p;
}
inline u16 h_planes(hlib& h) {
    return h.text.planes;
}
inline void h_set_ks_mode(hlib& h, u16 f) {
    h.st.ks_mode = f;
}
inline u16 h_ks_mode(hlib& h) {
    return h.st.ks_mode;
}
inline void m_set_present(hlib& h) {
    h.mouse.ms_present = 1;
}
inline u8 m_present(hlib& h) {
    return h.mouse.ms_present;
}
inline u8 m_active(hlib& h) {
    return h.mouse.ms_present && h.mouse.ms_enabled ? 1 : 0;
}

// Installers.
void h_install_drivers(hlib& h);
void h_install_herc(hlib& h);
void h_install_vga(hlib& h);
void f_install_output(hlib& h);
inline void h_set_fill_hook(hlib& h, fill_fn f) {
    h.st.fill_hook = f;
}
inline void h_set_clear_hook(hlib& h, clear_fn f) {
    h.st.clear_hook = f;
}
inline void h_set_line_hooks(hlib& h, hline_fn hl, vline_fn vl) {
    h.st.hline_hook = hl;
    h.st.vline_hook = vl;
}
inline void h_set_line_hook(hlib& h, line_fn f) {
    h.st.line_hook = f;
}
inline void h_set_putpix_hook(hlib& h, putpix_fn f) {
    h.st.putpix_hook = f;
}
inline void h_set_getpix_hook(hlib& h, getpix_fn f) {
    h.st.getpix_hook = f;
}
inline void h_set_scrollup_hook(hlib& h, scroll_fn f) {
    h.st.scrollup_hook = f;
}
inline void h_set_scrolldn_hook(hlib& h, scroll_fn f) {
    h.st.scrolldn_hook = f;
}
inline void h_set_cleft_hook(hlib& h, scroll_fn f) {
    h.st.cleft_hook = f;
}
inline void h_set_cright_hook(hlib& h, scroll_fn f) {
    h.st.cright_hook = f;
}
inline void h_set_save_hooks(hlib& h, save_fn save, save_fn restore) {
    h.st.save_hook = save;
    h.st.restore_hook = restore;
}
inline void h_set_imgsize_hook(hlib& h, imgsize_fn f) {
    h.st.imgsize_hook = f;
}
inline void f_set_narrow_out(hlib& h, glyph_fn f) {
    h.st.narrow_out = h.st.cur_narrow_out = f;
}
inline void f_set_wide_out(hlib& h, glyph_fn f) {
    h.st.wide_out = h.st.cur_wide_out = f;
}
inline void f_set_block_out(hlib& h, block_fn f) {
    h.st.block_out = f;
}

// Dispatchers: each passes its arguments to the slot's routine; a slot not
// yet installed does nothing (and reads colour 0, size 0).
void h_fill_rect(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, u16 colour);
void h_clear_screen(hlib& h);
void h_hline(hlib& h, i16 x1, i16 x2, i16 y, u16 colour);
void h_vline(hlib& h, i16 x, i16 y1, i16 y2, u16 colour);
void h_etched_hline(hlib& h, i16 x1, i16 x2, i16 y);
void h_etched_vline(hlib& h, i16 x, i16 y1, i16 y2);
void h_line(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, u16 colour);
void h_put_pixel(hlib& h, i16 x, i16 y, u16 colour);
i16 h_get_pixel(hlib& h, i16 x, i16 y);
void h_scroll_up(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, i16 n, u16 colour);
void h_scroll_down(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, i16 n, u16 colour);
void h_scroll_up_cells(hlib& h, i16 c1, i16 r1, i16 c2, i16 r2, i16 n, u16 colour);
void h_scroll_down_cells(hlib& h, i16 c1, i16 r1, i16 c2, i16 r2, i16 n, u16 colour);
void h_cscroll_left(hlib& h, i16 c1, i16 r1, i16 c2, i16 r2, i16 n, u16 colour);
void h_cscroll_right(hlib& h, i16 c1, i16 r1, i16 c2, i16 r2, i16 n, u16 colour);
u16 h_image_size(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2);
void h_save_rect(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> record);
void h_restore_rect(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> record);
void f_put_narrow(hlib& h, i16 x, i16 y, far_ptr<u8> glyph, u16 colour);
void f_put_wide(hlib& h, i16 x, i16 y, far_ptr<u8> glyph, u16 colour);
void f_put_block(hlib& h, i16 x, i16 y, far_ptr<u8> bitmap, i16 width, i16 rows, u16 colour);

// The standard I/O library's stream buffers, from the run time's fixed
// memory (null: the stream goes unbuffered).
far_ptr<u8> h_stream_alloc(hlib& h, u16 size);
void h_stream_free(hlib& h, far_ptr<u8> p);

} // namespace hangul
