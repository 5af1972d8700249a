// Keys as the BIOS keyboard service (INT 16h) reports them: the scan code in
// the high byte of the key word, the character in the low byte. An extended
// key (function and cursor keys, Alt with a letter) has character 0; the C
// run time's getch then gives the 0 and the scan code as two keys, and the
// DOS programs compare that scan code like a character code.
#pragma once
#include "pc/base/types.h"

namespace pc::scan {
constexpr u8 esc = 0x01;

// The letter keys of the US layout; Alt with a letter gives character 0 and
// the letter's scan code.
constexpr u8 q = 0x10, w = 0x11, e = 0x12, r = 0x13, t = 0x14, y = 0x15, u = 0x16, i = 0x17,
             o = 0x18, p = 0x19;
constexpr u8 a = 0x1E, s = 0x1F, d = 0x20, f = 0x21, g = 0x22, h = 0x23, j = 0x24, k = 0x25,
             l = 0x26;
constexpr u8 grave = 0x29; // ` and ~
constexpr u8 z = 0x2C, x = 0x2D, c = 0x2E, v = 0x2F, b = 0x30, n = 0x31, m = 0x32;
constexpr u8 space = 0x39;

// The function keys, plain and with Shift, Ctrl and Alt.
constexpr u8 f1 = 0x3B, f2 = 0x3C, f3 = 0x3D, f4 = 0x3E, f5 = 0x3F, f6 = 0x40, f7 = 0x41, f8 = 0x42,
             f9 = 0x43, f10 = 0x44;
constexpr u8 shift_f1 = 0x54, ctrl_f1 = 0x5E, alt_f1 = 0x68; // F2-F10 follow each in order
constexpr u8 ctrl_f2 = 0x5F, ctrl_f9 = 0x66, alt_f2 = 0x69, alt_f9 = 0x70;

// The cursor block.
constexpr u8 home = 0x47, up = 0x48, pgup = 0x49, left = 0x4B, right = 0x4D, end = 0x4F,
             down = 0x50, pgdn = 0x51, ins = 0x52, del = 0x53;
constexpr u8 ctrl_left = 0x73, ctrl_right = 0x74;
} // namespace pc::scan

// The ASCII control characters in the low byte of a key word.
namespace pc::ascii {
constexpr u8 backspace = 0x08, tab = 0x09, enter = 0x0D, esc = 0x1B;
constexpr u8 ctrl_t = 0x14, ctrl_z = 0x1A; // Ctrl with a letter: the letter's place in A-Z
} // namespace pc::ascii
