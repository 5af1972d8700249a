// Pixel masks of a byte column, shared by both adapters: bit 7 is the
// leftmost pixel of a byte.
#pragma once
#include "libs/hangul/state.h"

namespace hangul {

// The pixels from x to the end of its byte.
inline u8 h_mask_left(i16 x) {
    return u8(0xFF >> (x & 7));
}
// The pixels from the start of its byte up to x.
inline u8 h_mask_right(i16 x) {
    return u8(0xFF << (7 - (x & 7)));
}
inline u8 h_mask_bit(i16 x) {
    return u8(0x80 >> (x & 7));
}
inline u8 h_rotate_right(u8 v, int s) {
    return s ? u8(v >> s | v << (8 - s)) : v;
}
inline u8 h_rotate_left(u8 v, int s) {
    return s ? u8(v << s | v >> (8 - s)) : v;
}

// The points of a free line as both drivers step it: two error sums, one
// per axis, each moving its coordinate when it exceeds the larger of |dx|
// and |dy|. The first point is (x1, y1); the main axis moves in every
// repetition but the first, so the line ends exactly at (x2, y2) and every
// point is plotted once.
template <class Plot> void h_line_walk(int x1, int y1, int x2, int y2, Plot plot) {
    const int dx = x2 - x1, dy = y2 - y1;
    const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    const int steps = ax >= ay ? ax : ay;
    int x = x1, y = y1, ex = 0, ey = 0;
    plot(x, y);
    for (int k = 0; k <= steps; ++k) {
        ex += ax;
        ey += ay;
        bool moved = false;
        if (ex > steps) {
            ex -= steps;
            x += dx > 0 ? 1 : -1;
            moved = true;
        }
        if (ey > steps) {
            ey -= steps;
            y += dy > 0 ? 1 : -1;
            moved = true;
        }
        if (moved) plot(x, y);
    }
}

} // namespace hangul
