// Moving the cursor bar from one grid cell to another without a redraw.
#include "programs/quor/quor.h"

namespace filemgr {

namespace {
u8 swap_nibbles(u8 a) {
    return u8(a << 4 | a >> 4);
}
} // namespace

// The cursor bar: the second cell's colours inverted, over the whole cell.
void quor::draw_bar(int px, int py) {
    const u8 a = swap_nibbles(get_at(py, px + 1));
    for (int n = 0; n < cell_width; ++n)
        put_at(py, px + n, a);
}

void quor::re_disp(int px, int py, int opx, int opy, int attr, int start) {
    const u8 a = swap_nibbles(get_at(opy, opx + 1));
    for (int n = 0; n < 12; ++n)
        put_at(opy, opx + n, a);
    if ((attr & at_direc) || attr == at_drive) {
        for (int n = 12; n < cell_width; ++n)
            put_at(opy, opx + n, u8(dir_at + back_ground));
    } else {
        const u8 rest = (attr & at_hidden) ? hidden_at : plain_at;
        for (int n = 12; n < cell_width; ++n)
            put_at(opy, opx + n, u8(rest + back_ground));
        const int j = (opx + 1) / col_step * grid_rows + opy - grid_top + start;
        if (j >= 0 && j < mtot && mcho[j] == '1') {
            put_ch(opy, opx + 8, mark_ch);
            put_at(opy, opx + 8, u8(mark_at + back_ground));
        } else {
            put_ch(opy, opx + 8, ' ');
        }
    }
    draw_bar(px, py);
}

} // namespace filemgr
