// Addresses in the BIOS data area (segment 0040h) that the machine keeps real.
#pragma once
#include "pc/base/types.h"

namespace pc::bda {
constexpr u16 segment = 0x0040;
constexpr u16 equipment = 0x10;     // word: installed hardware
constexpr u16 shift_flags = 0x17;   // byte: Shift, Ctrl, Alt and the locks
constexpr u16 shift_flags2 = 0x18;  // byte: keys held (left Ctrl, left Alt, ...)
constexpr u16 kbd_head = 0x1A;      // word: offset of the next keystroke to read
constexpr u16 kbd_tail = 0x1C;      // word: offset where the next keystroke goes
constexpr u16 kbd_ring = 0x1E;      // 16 words, 001Eh-003Dh
constexpr u16 kbd_ring_end = 0x3E;  // one past the ring
constexpr u16 video_mode = 0x49;    // byte: current BIOS video mode
constexpr u16 video_columns = 0x4A; // word: text columns
constexpr u16 video_page_size = 0x4C;
constexpr u16 cursor_pos = 0x50;    // 8 words, one per page: column low, row high
constexpr u16 cursor_shape = 0x60;  // word: end line low, start line high
constexpr u16 active_page = 0x62;
constexpr u16 crtc_base = 0x63;     // word: 3D4h colour, 3B4h mono
constexpr u16 mode_control = 0x65;  // byte: bit 5 set = blinking
constexpr u16 timer_ticks = 0x6C;   // dword: ticks since midnight
constexpr u16 break_flag = 0x71;    // byte: bit 7 set once Ctrl-Break has been pressed
constexpr u16 kbd_buffer_start = 0x80;
constexpr u16 kbd_buffer_end = 0x82;
constexpr u16 video_rows = 0x84;    // byte: rows - 1
constexpr u16 char_height = 0x85;

constexpr u32 linear(u16 off) { return (u32(segment) << 4) + off; }

// Values of the equipment word: one disk drive and the initial video mode
// (bits 4-5: 10 colour 80x25, 11 monochrome 80x25).
namespace equip {
constexpr u16 colour80 = 0x0021;
constexpr u16 mono80 = 0x0031;
} // namespace equip

// Bits of shift_flags.
namespace shift {
constexpr u8 right_shift = 0x01;
constexpr u8 left_shift = 0x02;
constexpr u8 ctrl = 0x04;
constexpr u8 alt = 0x08;
constexpr u8 scroll_lock = 0x10;
constexpr u8 num_lock = 0x20;
constexpr u8 caps_lock = 0x40;
constexpr u8 insert = 0x80;
} // namespace shift
} // namespace pc::bda
