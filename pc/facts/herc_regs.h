// The Hercules graphics card's memory, ports and register bits, as a
// program that drives the card needs them.
#pragma once
#include "pc/base/types.h"

namespace pc {

namespace herc {
constexpr u16 segment = 0xB000;
constexpr u32 memory_size = 0x10000;
constexpr u32 page_size = 0x8000;
constexpr u32 bank_size = 0x2000;

namespace port {
constexpr u16 crtc_index = 0x3B4, crtc_data = 0x3B5, mode = 0x3B8, status = 0x3BA,
              config = 0x3BF;
constexpr u16 first = 0x3B0, last = 0x3BF;
} // namespace port

namespace crtc {
constexpr u8 h_displayed = 1, v_displayed = 6, max_scan_line = 9, start_high = 12,
             start_low = 13;
constexpr u8 count = 18;
} // namespace crtc

namespace mode {
constexpr u8 graphics = 0x02, video_on = 0x08, blink = 0x20, page1 = 0x80;
constexpr u8 bios_text = 0x29; // high resolution, video on, blink
} // namespace mode

namespace config {
constexpr u8 allow_graphics = 0x01, allow_page1 = 0x02;
}

namespace status {
constexpr u8 hsync = 0x01, video = 0x08, not_vsync = 0x80;
}
} // namespace herc

} // namespace pc
