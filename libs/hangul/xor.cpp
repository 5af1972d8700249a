#include "libs/hangul/xor.h"

#include "libs/hangul/mouse.h"
#include "libs/hangul/video.h"

namespace hangul {

namespace {
// The bar covers rows 9-15 of the 8 by 16 cell.
constexpr i16 bar_top = 9, bar_bottom = 15;
constexpr u8 default_box_colour = 15;

i16 num(hlib& h, int n) {
    return h.rt.rt_param_num(n);
}

// A Hercules pixel is on or off and reads as 0 or 15: any colour but 0
// inverts it, so that a figure drawn twice is gone again in every colour.
void xor_pixel(hlib& h, i16 x, i16 y, u8 colour) {
    if (h.herc_flag && colour) colour = 15;
    h_put_pixel(h, x, y, u16(h_get_pixel(h, x, y) ^ colour));
}

void bar(hlib& h, i16 x, i16 x2, i16 y, u8 colour) {
    for (int r = bar_top; r <= bar_bottom; ++r)
        h_xor_hline(h, x, x2, i16(y + r), colour);
}
} // namespace

void h_xor_hline(hlib& h, i16 x1, i16 x2, i16 y, u8 colour) {
    for (int x = x1; x <= x2; ++x)
        xor_pixel(h, x, y, colour);
}

void h_xor_vline(hlib& h, i16 x, i16 y1, i16 y2, u8 colour) {
    for (int y = y1; y <= y2; ++y)
        xor_pixel(h, x, y, colour);
}

void h_xor_cell(hlib& h, i16 x, i16 y, u8 colour) {
    for (int r = 0; r < 16; ++r)
        h_xor_hline(h, x, i16(x + 7), i16(y + r), colour);
}

void H_XORBOX(hlib& h) {
    const i16 x1 = num(h, 1), y1 = num(h, 2), x2 = num(h, 3), y2 = num(h, 4);
    u8 colour = u8(num(h, 5));
    if (colour == 0) colour = default_box_colour;
    m_while_hidden(h, [&] {
        h_xor_hline(h, x1, x2, y1, colour);
        h_xor_hline(h, x1, x2, y2, colour);
        h_xor_vline(h, x1, y1, y2, colour);
        h_xor_vline(h, x2, y1, y2, colour);
    });
}

void H_CURSORXY(hlib& h) {
    const i16 x = num(h, 1), y = num(h, 2);
    const i16 wide = h.rt.rt_param_bool(4) ? 1 : 0;
    bar(h, x, i16(x + 7 + 8 * wide), y, u8(num(h, 3)));
}

void H_CURSORRC(hlib& h) {
    const i16 row = num(h, 1), col = num(h, 2);
    const i16 wide = h.rt.rt_param_bool(4) ? 1 : 0;
    bar(h, i16(col * 8), i16((col + wide) * 8 + 7), i16(row * 16), u8(num(h, 3)));
}

} // namespace hangul
