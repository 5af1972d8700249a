// The VGA driver: drawing into the 640x480 planar screen at A000h in 16
// colours. Every routine programs the graphics controller and sequencer
// itself and leaves them in the rest state: write mode 0, enable
// set/reset 0, bit mask FFh, map mask 0Fh.
#pragma once
#include "libs/hangul/hlib.h"

namespace hangul {

// Driver-table routines.
void h_vga_fill_rect(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, u16 colour);
void h_vga_hline(hlib& h, i16 x1, i16 x2, i16 y, u8 colour);
void h_vga_vline(hlib& h, i16 x, i16 y1, i16 y2, u8 colour);
void h_vga_line(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, u8 colour);
void h_vga_put_pixel(hlib& h, i16 x, i16 y, u8 colour);
i16 h_vga_get_pixel(hlib& h, i16 x, i16 y);
void h_vga_scroll_up(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, i16 n, u16 colour);
void h_vga_scroll_down(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, i16 n, u16 colour);
void h_vga_cscroll_left(hlib& h, i16 c1, i16 r1, i16 c2, i16 r2, i16 n, u16 colour);
void h_vga_cscroll_right(hlib& h, i16 c1, i16 r1, i16 c2, i16 r2, i16 n, u16 colour);
u16 h_vga_image_size(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2);
void h_vga_glyph8_m3(hlib& h, i16 x, i16 y, far_ptr<u8> glyph, u8 colour);
void h_vga_glyph16_m3(hlib& h, i16 x, i16 y, far_ptr<u8> glyph, u8 colour);
void h_vga_bitmap(hlib& h, i16 x, i16 y, far_ptr<u8> bitmap, i16 width, i16 rows, u8 colour);
void h_vga_clear(hlib& h);

// For the screen save and the mouse cursor.
void h_vga_get_plane_image(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> buf, int plane);
void h_vga_put_plane_image(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> buf, u8 map);
void h_vga_get_image(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> buf);
void h_vga_put_image(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> buf);
void h_vga_glyph16(hlib& h, i16 x, i16 y, far_ptr<u8> glyph, u8 colour);

// Building blocks.
void h_vga_hfill_bytes(hlib& h, i16 b1, i16 b2, i16 y, u8 colour);
void h_vga_hedge(hlib& h, i16 b, i16 y, u8 colour, u8 mask);
void h_vga_vline_bit(hlib& h, i16 b, i16 y1, i16 y2, u8 colour, u8 mask);
void h_vga_fill_cols(hlib& h, i16 b1, i16 y1, i16 b2, i16 y2, u8 colour);
void h_vga_fill_screen(hlib& h, u8 colour);
void h_vga_copy_up(hlib& h, i16 b1, i16 y1, i16 b2, i16 y2, i16 n);
void h_vga_copy_down(hlib& h, i16 b1, i16 y1, i16 b2, i16 y2, i16 n);
void h_vga_copy_up_edge(hlib& h, i16 b, i16 y1, i16 y2, i16 n, u8 mask);
void h_vga_copy_down_edge(hlib& h, i16 b, i16 y1, i16 y2, i16 n, u8 mask);
void h_vga_shift_left(hlib& h, i16 c, i16 r, i16 width, i16 height);
void h_vga_shift_right(hlib& h, i16 c, i16 r, i16 width, i16 height);

// The register writes every routine uses: one word OUT to the index port.
void h_vga_gc(hlib& h, u8 index, u8 value);
void h_vga_map_mask(hlib& h, u8 planes);
far_ptr<u8> h_vga_mem(hlib& h);

} // namespace hangul
