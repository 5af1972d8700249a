// Routines the video drivers call that belong to the library's later
// components (mouse cursor, screen save, glyph output). Until those land
// they are empty slots that keep the callers' contracts: the cursor is
// never shown, a save records nothing, the output installer puts only the
// adapter's plain glyph writers in place.
#pragma once
#include "hangul/hlib.h"

namespace hangul {

// The mouse cursor.
u8 m_visible(hlib& h);
void m_cursor_off(hlib& h);
void m_cursor_on(hlib& h);
// Runs `f` with the cursor hidden, and shows it again if it was shown.
template <class F> void m_while_hidden(hlib& h, F f) {
    const bool shown = m_visible(h);
    if (shown) m_cursor_off(h);
    f();
    if (shown) m_cursor_on(h);
}

// Saved screen areas in virtual memory.
void h_vga_save_vm(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> record);
void h_vga_restore_vm(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> record);
void h_herc_save_vm(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> record);
void h_herc_restore_vm(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> record);

// The glyph-output installers.
void f_install_herc_out(hlib& h);
void f_install_vga_out(hlib& h);

} // namespace hangul
