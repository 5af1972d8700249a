// The library as a DOS program's code: its state object, passed to every
// routine. It draws through the C run time (software interrupts, ports and
// far pointers into video memory) and talks to the shell through the
// shell's run time.
#pragma once
#include "libs/hangul/state.h"
#include "libs/menu_runtime/menu_runtime.h"
#include "pc/crt/runtime.h"

namespace hangul {

struct hlib {
    hlib(pc::crt::runtime& d, rt::MenuRuntime& r) : crt(d), rt(r) {}
    ~hlib(); // takes the library's event routine away from the mouse driver
    hlib(const hlib&) = delete;
    hlib& operator=(const hlib&) = delete;

    pc::crt::runtime& crt;
    rt::MenuRuntime& rt;

    h_state_rec st{}; // all zero at load: every slot null
    u8 con_fg = 15, con_bg = 0, text_fg = 0, text_bg = 15;
    u16 herc_flag = 0;
    h_text_rec text;
    h_font_rec font;
    h_effect_rec fx;
    h_mouse_rec mouse;
    h_frame_rec frame;
    h_input_rec hin;
    h_key_rec key;
    u16 gt_pixel = 0; // the terminal takes the run time's row and column as pixels
};

} // namespace hangul
