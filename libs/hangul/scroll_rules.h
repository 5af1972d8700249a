// What both drivers' scrolls share: the counts they accept and how the edge
// columns of a pixel span are masked.
#pragma once
#include "libs/hangul/hlib.h"
#include "libs/hangul/masks.h"

namespace hangul {

// Whether a pixel scroll by n has lines to move. A count of 0 or less
// moves nothing; a count of the rectangle's height or more leaves nothing
// to move, and the whole rectangle is filled.
template <class Fill>
bool scroll_moves(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, i16 n, u16 colour, Fill fill) {
    if (n <= 0) return false;
    if (n > y2 - y1) {
        fill(h, x1, y1, x2, y2, colour);
        return false;
    }
    return true;
}

// The edge byte columns of the span x1..x2 with their masks: both masks in
// one column when x1 and x2 share a byte, so no pixel outside the span moves.
template <class Edge> void scroll_edges(i16 x1, i16 x2, Edge edge) {
    const i16 b1 = i16(x1 / 8), b2 = i16(x2 / 8);
    if (b1 == b2) {
        edge(b1, u8(h_mask_left(x1) & h_mask_right(x2)));
        return;
    }
    edge(b1, h_mask_left(x1));
    edge(b2, h_mask_right(x2));
}

// A pixel scroll of the span x1..x2 by n lines, up or down: the whole bytes
// inside the span move as one block, the edge columns under their masks,
// then the freed lines are filled. The driver hands in its own routines.
template <class Fill, class Copy, class CopyEdge>
void pixel_scroll(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, i16 n, u16 colour, bool up, Fill fill,
                  Copy copy, CopyEdge copy_edge) {
    if (!scroll_moves(h, x1, y1, x2, y2, n, colour, fill)) return;
    if (x2 / 8 - x1 / 8 >= 2) copy(h, i16(x1 / 8 + 1), y1, i16(x2 / 8 - 1), y2, n);
    scroll_edges(x1, x2, [&](i16 b, u8 mask) { copy_edge(h, b, y1, y2, n, mask); });
    if (up)
        fill(h, x1, i16(y2 - n + 1), x2, y2, colour);
    else
        fill(h, x1, y1, x2, i16(y1 + n - 1), colour);
}

// A cell shift: n single-column shifts of the cell rectangle, each followed
// by the fill of the freed column (c2 after a left shift, c1 after a right
// one). Cell rows outside the adapter's cell-row table (`rows` entries)
// address nothing: then nothing moves.
template <class Shift, class FillCols>
void cell_shift(hlib& h, i16 c1, i16 r1, i16 c2, i16 r2, i16 n, u16 colour, i16 rows, bool left,
                Shift shift, FillCols fill_cols) {
    if (n <= 0 || c1 > c2 || r1 < 0 || r1 > r2 || r2 >= rows) return;
    const i16 freed = left ? c2 : c1;
    for (i16 k = 0; k < n; ++k) {
        shift(h, c1, r1, i16(c2 - c1 + 1), i16(r2 - r1 + 1));
        fill_cols(h, freed, i16(r1 * 16), freed, i16(r2 * 16 + 15), u8(colour));
    }
}

// The line pairs a pixel scroll by n moves within lines y1..y2, as the
// offsets of the line written and the line read, in the order that never
// overwrites a line before it has moved: from the top when the picture goes
// up, from the bottom when it goes down. `line` gives the offset of a line,
// `step` that of the line below (up) or above it in the driver's layout.
template <class Line, class Step, class Each>
void moved_lines(i16 y1, i16 y2, i16 n, bool up, Line line, Step step, Each each) {
    u16 d = line(up ? y1 : y2), s = line(up ? i16(y1 + n) : i16(y2 - n));
    for (int k = 0; k < y2 - y1 - n + 1; ++k) {
        each(d, s);
        d = step(d, up);
        s = step(s, up);
    }
}

// One cell shift's move: on each of `lines` scan lines, the bytes from
// column c+1 move one byte left to c (or from c one byte right to c+1),
// `width` - 1 of them. `line` is the offset of the first scan line and
// `next` steps to the following one in the driver's own page layout.
template <class Next>
void shift_lines(hlib& h, far_ptr<u8> m, u16 line, i16 c, int lines, i16 width, bool left,
                 Next next) {
    if (width <= 1) return;
    for (int k = 0; k < lines; ++k, line = next(line)) {
        const u16 a = u16(line + c), b = u16(a + 1);
        h.crt._fmemmove(m + (left ? a : b), m + (left ? b : a), unsigned(width - 1));
    }
}

} // namespace hangul
