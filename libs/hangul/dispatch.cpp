// The dispatchers of the driver table: one call through the slot, the
// arguments unchanged (8-bit colours cut to their low byte). A slot that
// no installer has filled yet does nothing.
#include "libs/hangul/effects.h"
#include "libs/hangul/font.h"
#include "libs/hangul/mouse.h"
#include "libs/hangul/save.h"
#include "libs/hangul/video.h"

namespace hangul {

// The fill passes its colour on at the full 16 bits, where the line and pixel calls cut it: 010Fh
// arrives here as 010Fh, but through h_hline as 0Fh.
void h_fill_rect(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, u16 colour) {
    if (h.st.fill_hook) h.st.fill_hook(h, x1, y1, x2, y2, colour);
}
void h_clear_screen(hlib& h) {
    if (h.st.clear_hook) h.st.clear_hook(h);
}
void h_hline(hlib& h, i16 x1, i16 x2, i16 y, u16 colour) {
    if (h.st.hline_hook) h.st.hline_hook(h, x1, x2, y, u8(colour));
}
void h_vline(hlib& h, i16 x, i16 y1, i16 y2, u16 colour) {
    if (h.st.vline_hook) h.st.vline_hook(h, x, y1, y2, u8(colour));
}
// Colour 8 with colour 15 directly below it makes the groove, so the separator takes up rows y and
// y + 1.
void h_etched_hline(hlib& h, i16 x1, i16 x2, i16 y) {
    h_hline(h, x1, x2, y, 8);
    h_hline(h, x1, x2, i16(y + 1), 15);
}
void h_etched_vline(hlib& h, i16 x, i16 y1, i16 y2) {
    h_vline(h, x, y1, y2, 8);
    h_vline(h, i16(x + 1), y1, y2, 15);
}
void h_line(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, u16 colour) {
    if (h.st.line_hook) h.st.line_hook(h, x1, y1, x2, y2, u8(colour));
}
void h_put_pixel(hlib& h, i16 x, i16 y, u16 colour) {
    if (h.st.putpix_hook) h.st.putpix_hook(h, x, y, u8(colour));
}
// An empty slot answers 0, which a caller cannot tell from a pixel of colour 0.
i16 h_get_pixel(hlib& h, i16 x, i16 y) {
    return h.st.getpix_hook ? h.st.getpix_hook(h, x, y) : 0;
}
void h_scroll_up(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, i16 n, u16 colour) {
    if (h.st.scrollup_hook) h.st.scrollup_hook(h, x1, y1, x2, y2, n, colour);
}
void h_scroll_down(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, i16 n, u16 colour) {
    if (h.st.scrolldn_hook) h.st.scrolldn_hook(h, x1, y1, x2, y2, n, colour);
}
// A cell is 8 by 16 pixels and both corners are inclusive, hence the + 7 and + 15. Columns 2 to 5
// become x 16 to 47, rows 1 to 3 become y 16 to 63, and n = 2 scrolls by 32 lines.
void h_scroll_up_cells(hlib& h, i16 c1, i16 r1, i16 c2, i16 r2, i16 n, u16 colour) {
    h_scroll_up(h, i16(c1 * 8), i16(r1 * 16), i16(c2 * 8 + 7), i16(r2 * 16 + 15), i16(n * 16),
                colour);
}
void h_scroll_down_cells(hlib& h, i16 c1, i16 r1, i16 c2, i16 r2, i16 n, u16 colour) {
    h_scroll_down(h, i16(c1 * 8), i16(r1 * 16), i16(c2 * 8 + 7), i16(r2 * 16 + 15), i16(n * 16),
                  colour);
}
// Unlike the vertical cell scrolls, the sideways ones hand cells and n to the driver unconverted.
void h_cscroll_left(hlib& h, i16 c1, i16 r1, i16 c2, i16 r2, i16 n, u16 colour) {
    if (h.st.cleft_hook) h.st.cleft_hook(h, c1, r1, c2, r2, n, colour);
}
void h_cscroll_right(hlib& h, i16 c1, i16 r1, i16 c2, i16 r2, i16 n, u16 colour) {
    if (h.st.cright_hook) h.st.cright_hook(h, c1, r1, c2, r2, n, colour);
}
u16 h_image_size(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2) {
    return h.st.imgsize_hook ? h.st.imgsize_hook(h, x1, y1, x2, y2) : 0;
}

// The cursor is kept out of what is saved and of what is put back.
void h_save_rect(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> record) {
    // The slot is tested inside the bracket, so m_while_hidden is called even when there is no
    // driver to save with.
    m_while_hidden(h, [&] {
        if (h.st.save_hook) h.st.save_hook(h, x1, y1, x2, y2, record);
    });
}
void h_restore_rect(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> record) {
    m_while_hidden(h, [&] {
        if (h.st.restore_hook) h.st.restore_hook(h, x1, y1, x2, y2, record);
    });
}
// The cur_ slots hold either the adapter's plain writer or f_draw_scaled, as the scale factors
// demand, so callers draw the same way at any size.
void f_put_narrow(hlib& h, i16 x, i16 y, far_ptr<u8> glyph, u16 colour) {
    if (h.st.cur_narrow_out) h.st.cur_narrow_out(h, x, y, glyph, u8(colour));
}
void f_put_wide(hlib& h, i16 x, i16 y, far_ptr<u8> glyph, u16 colour) {
    if (h.st.cur_wide_out) h.st.cur_wide_out(h, x, y, glyph, u8(colour));
}
// The scaled writer ends here. This slot is separate from the cur_ ones, so scaling cannot call
// itself. Width counts bytes per row, not pixels.
void f_put_block(hlib& h, i16 x, i16 y, far_ptr<u8> bitmap, i16 width, i16 rows, u16 colour) {
    if (h.st.block_out) h.st.block_out(h, x, y, bitmap, width, rows, u8(colour));
}

} // namespace hangul
