// The Hercules driver: one bit per pixel in the 32 KiB page at B000:0000,
// 80 bytes a scan line, the lines of each group of four in four 8 KiB
// banks. Fills and horizontal and vertical lines draw the colours as bit
// patterns (colour 7 grey dots, colour 8 sparser dots); everything else
// sets a pixel for any colour but 0 and clears it for 0.
#pragma once
#include "libs/hangul/hlib.h"

namespace hangul {

// Driver-table routines.
void h_herc_fill_rect(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, u16 colour);
void h_herc_clear(hlib& h);
void h_herc_hline(hlib& h, i16 x1, i16 x2, i16 y, u8 colour);
void h_herc_vline(hlib& h, i16 x, i16 y1, i16 y2, u8 colour);
void h_herc_line(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, u8 colour);
void h_herc_put_pixel(hlib& h, i16 x, i16 y, u8 colour);
i16 h_herc_get_pixel(hlib& h, i16 x, i16 y);
void h_herc_scroll_up(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, i16 n, u16 colour);
void h_herc_scroll_down(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, i16 n, u16 colour);
void h_herc_cscroll_left(hlib& h, i16 c1, i16 r1, i16 c2, i16 r2, i16 n, u16 colour);
void h_herc_cscroll_right(hlib& h, i16 c1, i16 r1, i16 c2, i16 r2, i16 n, u16 colour);
u16 h_herc_image_size(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2);
void h_herc_glyph8(hlib& h, i16 x, i16 y, far_ptr<u8> glyph, u8 colour);
void h_herc_glyph16(hlib& h, i16 x, i16 y, far_ptr<u8> glyph, u8 colour);
void h_herc_bitmap(hlib& h, i16 x, i16 y, far_ptr<u8> bitmap, i16 width, i16 rows, u8 colour);
void h_herc_get_image(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> buf);
void h_herc_put_image(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> buf);

// The pattern tables, filled when the routine set is installed.
void h_herc_init_lpats(hlib& h);
void h_herc_init_fpats(hlib& h);
u8 h_herc_hpat(hlib& h, u8 colour);
u8 h_herc_vpat(hlib& h, u8 colour);
u8 h_herc_fpat1(hlib& h, u8 colour);
u8 h_herc_fpat2(hlib& h, u8 colour);
void h_herc_set_hpat(hlib& h, u8 colour, u8 pattern);
void h_herc_set_vpat(hlib& h, u8 colour, u8 pattern);
void h_herc_set_fpat1(hlib& h, u8 colour, u8 pattern);
void h_herc_set_fpat2(hlib& h, u8 colour, u8 pattern);

// Building blocks.
u16 h_herc_row_off(i16 y);
u16 h_herc_next_line(u16 off);
u16 h_herc_prev_line(u16 off);
void h_herc_hfill_bytes(hlib& h, i16 b1, i16 b2, i16 y, u8 colour);
void h_herc_hedge(hlib& h, i16 b, i16 y, u8 colour, u8 mask);
void h_herc_vline_pat(hlib& h, i16 b, i16 y1, i16 y2, u8 colour, u8 mask);
void h_herc_copy_up(hlib& h, i16 b1, i16 y1, i16 b2, i16 y2, i16 n);
void h_herc_copy_down(hlib& h, i16 b1, i16 y1, i16 b2, i16 y2, i16 n);
void h_herc_copy_up_edge(hlib& h, i16 b, i16 y1, i16 y2, i16 n, u8 mask);
void h_herc_copy_down_edge(hlib& h, i16 b, i16 y1, i16 y2, i16 n, u8 mask);
void h_herc_shift_left(hlib& h, i16 c, i16 r, i16 width, i16 rows);
void h_herc_shift_right(hlib& h, i16 c, i16 r, i16 width, i16 rows);
void h_herc_fill_cols(hlib& h, i16 b1, i16 y1, i16 b2, i16 y2, u8 colour);
void h_herc_get_rows(hlib& h, i16 b1, i16 y1, i16 b2, i16 y2, far_ptr<u8> buf);
void h_herc_put_rows(hlib& h, i16 b1, i16 y1, i16 b2, i16 y2, far_ptr<u8> buf, u8 mask);
void h_herc_fill_screen(hlib& h, u8 byte);
far_ptr<u8> h_herc_mem(hlib& h);

} // namespace hangul
