// The mouse and its software cursor: a 16 by 16 arrow in two colours drawn
// into the graphics screen with the adapter's image and glyph routines,
// over a save-under of the pixels it covers. The mouse driver (INT 33h)
// calls `m_driver_event` on every move and button change; it records the
// buttons and moves the cursor. Drawing must not meet the cursor: a
// drawing operation runs with it hidden.
#pragma once
#include "libs/hangul/hlib.h"

namespace hangul {

// Sizes of the cursor's buffers, and where they sit in `bufs`.
constexpr u16 m_save_under_size = 256, m_bits_size = 32;
constexpr u16 m_outline_at = m_save_under_size, m_body_at = m_outline_at + m_bits_size;
constexpr u16 m_bufs_size = m_body_at + m_bits_size;

u16 m_visible(hlib& h);
void m_cursor_off(hlib& h);
void m_cursor_on(hlib& h);
// Runs `f` with the cursor hidden, and shows it again if it was shown.
template <class F> void m_while_hidden(hlib& h, F f) {
    const bool shown = m_visible(h);
    if (shown) m_cursor_off(h);
    f();
    if (shown) m_cursor_on(h);
}

u16 m_left_down(hlib& h);
u16 m_right_down(hlib& h);
u16 m_middle_down(hlib& h);
void m_get_pos(hlib& h, i16& x, i16& y);
void m_set_pos(hlib& h, i16 x, i16 y);
// adapter 0 Hercules, 1 VGA; 1 when a driver answered.
u16 m_start(hlib& h, u16 adapter);
void m_stop(hlib& h);
void m_draw_cursor(hlib& h);
void m_erase_cursor(hlib& h);
void m_hide_save(hlib& h);
void m_show_restore(hlib& h);
void m_move_to(hlib& h, i16 x, i16 y);
void m_set_colors(hlib& h, u16 outline, u16 body);
void m_set_shape(hlib& h, i16 hot_x, i16 hot_y, far_ptr<u8> outline, far_ptr<u8> body);
// The first item whose box holds the hot spot (edges excluded), or -1.
i16 m_hit_items(hlib& h, far_ptr<u16> left, i16 top, far_ptr<u16> width, i16 height, i16 count);
// The driver's call: buttons (BX), position (CX, DX).
void m_driver_event(hlib& h, u16 buttons, i16 x, i16 y);
// The program ends: the driver must no longer reach the library's routine.
void m_release(hlib& h);

// Callable functions.
void M_INIT(hlib& h);
void M_END(hlib& h);
void M_ON(hlib& h);
void M_OFF(hlib& h);
void M_GET(hlib& h);
void M_CURSOR(hlib& h);
void M_GETX(hlib& h);
void M_GETY(hlib& h);
void M_LEFT(hlib& h);
void M_RIGHT(hlib& h);
void M_MIDDLE(hlib& h);
void M_SETCOLOR(hlib& h);
void M_GETCOLOR(hlib& h);
void M_SETSHAPE(hlib& h);
void M_SETPOS(hlib& h);
void M_GETPOS(hlib& h);
void M_SETLIMIT(hlib& h);
void M_MOTION(hlib& h);

} // namespace hangul
