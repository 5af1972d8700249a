// The graphics screen as the CRT controller scans it out: the display
// width from the horizontal display end, the height from the vertical
// display end with its two overflow bits, the line pitch from the offset
// register (in words) and the first byte from the start address. Each
// pixel's four plane bits go through the colour plane enable, the
// attribute palette and the DAC.
#include "pc/dev/vga/vga.h"

#include <algorithm>

namespace pc {

using namespace vga;

void Vga::render(Picture& out) const {
    int width = (crtc_[crtc::h_display_end] + 1) * 8;
    const u8 ov = crtc_[crtc::overflow];
    int height = (crtc_[crtc::v_display_end] | (ov & 0x02) << 7 | (ov & 0x40) << 3) + 1;
    if (crtc_[crtc::max_scan_line] & crtc::double_scan_bit) height /= 2;
    width = std::clamp(width, 8, 2048);
    height = std::clamp(height, 1, 1024);
    out.resize(width, height);

    std::array<u32, 16> pal;
    for (int i = 0; i < 16; ++i)
        pal[i] = colour(u8(i));
    if (!(attr_index_ & attr::palette_source)) {
        // Palette being loaded: the display shows only the overscan colour.
        pal.fill(colour(attr_[attr::overscan]));
    }
    const u8 enable = attr_[attr::plane_enable] & 0x0F;
    const unsigned pitch = crtc_[crtc::offset] * 2u;
    const unsigned start = unsigned(crtc_[crtc::start_high]) << 8 | crtc_[crtc::start_low];
    for (int y = 0; y < height; ++y) {
        const unsigned row = start + unsigned(y) * pitch;
        for (int x = 0; x < width; ++x) {
            const u16 off = u16(row + unsigned(x) / 8);
            const int bit = 7 - (x & 7);
            u8 c = 0;
            for (int p = 0; p < 4; ++p)
                c |= u8(((planes_[p][off] >> bit) & 1) << p);
            out.at(x, y) = pal[c & enable];
        }
    }
}

} // namespace pc
