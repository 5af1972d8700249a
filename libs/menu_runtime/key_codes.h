// The key codes the Hangul library's key reader gives and the menu shell
// compares: one table for both, here because both may include the run time.
//
// Key codes, 16-bit signed:
//   1-255          characters as the BIOS gives them
//   256 + scan     extended keys (character byte 0); Ctrl-Break (0000h) is 256
//   400, 401, 402  left, right, middle mouse button down (polling reads)
//   403, 404       title box 1, 2 of the window waited on (hin_key_or_box)
//   500, 510, 520  Space with Shift, Alt, Ctrl
//   8000h + n      jamo key number n, Hangul mode only
//   -1             no key waiting (polling reads)
#pragma once
#include "pc/base/types.h"
#include "pc/facts/scan.h"

namespace rt::keycode {

using pc::i16;
using pc::u16;

constexpr i16 backspace = pc::ascii::backspace, tab = pc::ascii::tab, enter = pc::ascii::enter,
              esc = pc::ascii::esc, space = 32;
constexpr i16 ext_base = 256;
constexpr i16 home = ext_base + pc::scan::home, up = ext_base + pc::scan::up,
              pgup = ext_base + pc::scan::pgup, left = ext_base + pc::scan::left,
              right = ext_base + pc::scan::right, end = ext_base + pc::scan::end,
              down = ext_base + pc::scan::down, pgdn = ext_base + pc::scan::pgdn;
constexpr i16 mouse_left = 400, mouse_right = 401, mouse_middle = 402;
constexpr i16 box1 = 403, box2 = 404;
constexpr i16 shift_space = 500, alt_space = 510, ctrl_space = 520;
constexpr u16 jamo = 0x8000;
constexpr i16 none = -1;

} // namespace rt::keycode
