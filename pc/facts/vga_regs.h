// The VGA's ports, register indexes and the bits the machine interprets.
// Names follow the IBM VGA technical reference.
#pragma once
#include "pc/base/types.h"

namespace pc::vga {

namespace port {
constexpr u16 attr_index = 0x3C0;   // write: index, then data (a flip-flop)
constexpr u16 attr_read = 0x3C1;    // read: data of the current index
constexpr u16 misc_write = 0x3C2;   // write: miscellaneous output
constexpr u16 status0 = 0x3C2;      // read: input status 0
constexpr u16 seq_index = 0x3C4;
constexpr u16 seq_data = 0x3C5;
constexpr u16 pel_mask = 0x3C6;
constexpr u16 dac_read_index = 0x3C7; // write: index to read; read: DAC state
constexpr u16 dac_write_index = 0x3C8;
constexpr u16 dac_data = 0x3C9;
constexpr u16 feature_read = 0x3CA;
constexpr u16 misc_read = 0x3CC;
constexpr u16 gc_index = 0x3CE;
constexpr u16 gc_data = 0x3CF;
constexpr u16 crtc_index = 0x3D4;
constexpr u16 crtc_data = 0x3D5;
constexpr u16 status1 = 0x3DA;      // read: input status 1; resets the attribute flip-flop
constexpr u16 first = 0x3C0, last = 0x3DF;
} // namespace port

namespace seq {
constexpr u8 reset = 0, clocking = 1, map_mask = 2, char_map = 3, memory_mode = 4;
constexpr u8 count = 5;
} // namespace seq

namespace gc {
constexpr u8 set_reset = 0, enable_set_reset = 1, color_compare = 2, rotate = 3, read_map = 4,
             mode = 5, misc = 6, color_dont_care = 7, bit_mask = 8;
constexpr u8 count = 9;
// mode register
constexpr u8 write_mode_bits = 0x03;
constexpr u8 read_mode_bit = 0x08;
// rotate register: count in bits 0-2, function in bits 3-4
constexpr u8 rotate_count_bits = 0x07;
constexpr u8 function_shift = 3;
enum function : u8 { replace = 0, and_latch = 1, or_latch = 2, xor_latch = 3 };
// misc register
constexpr u8 graphics_bit = 0x01;
constexpr u8 memory_map_shift = 2; // 0: A000 128K, 1: A000 64K, 2: B000 32K, 3: B800 32K
} // namespace gc

namespace attr {
constexpr u8 palette_count = 16;
constexpr u8 mode_control = 0x10, overscan = 0x11, plane_enable = 0x12, panning = 0x13,
             color_select = 0x14;
constexpr u8 count = 0x15;
constexpr u8 index_bits = 0x1F;
constexpr u8 palette_source = 0x20; // clear while the palette is loaded: the screen is blank
// mode control
constexpr u8 graphics_bit = 0x01;
constexpr u8 blink_bit = 0x08;
constexpr u8 p54_select = 0x80;
} // namespace attr

namespace crtc {
constexpr u8 h_display_end = 0x01, overflow = 0x07, max_scan_line = 0x09, start_high = 0x0C,
             start_low = 0x0D, v_display_end = 0x12, offset = 0x13;
constexpr u8 count = 0x19;
constexpr u8 double_scan_bit = 0x80; // in max_scan_line
} // namespace crtc

namespace status {
constexpr u8 display_disabled = 0x01; // in the blanking interval
constexpr u8 vertical_retrace = 0x08;
} // namespace status

namespace dac {
constexpr int entries = 256;
constexpr u8 component_bits = 0x3F;
constexpr u8 state_write = 0x00, state_read = 0x03;
} // namespace dac

constexpr u32 window_base = 0xA0000;
constexpr u32 window_size = 0x10000;
constexpr u32 plane_size = 0x10000;

} // namespace pc::vga
