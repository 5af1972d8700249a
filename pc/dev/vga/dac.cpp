// The DAC: 256 colour registers of three 6-bit components. Writing an index
// to 3C8h (or 3C7h for reading) starts a red, green, blue sequence on 3C9h;
// after the third component the index advances by one, so a whole palette
// can be written or read in one stream. The pel mask (3C6h) is ANDed into
// every index the display looks up.
#include "pc/dev/vga/vga.h"

namespace pc {

using namespace vga;

u8 Vga::dac_in(u16 port) {
    switch (port % PortBus::decoded) {
    case port::pel_mask: return pel_mask_;
    case port::dac_read_index: return dac_state_;
    case port::dac_write_index: return dac_write_;
    default: {
        const u8 v = dac_[dac_read_][dac_component_];
        if (++dac_component_ == 3) {
            dac_component_ = 0;
            ++dac_read_;
        }
        return v;
    }
    }
}

void Vga::dac_out(u16 port, u8 v) {
    switch (port % PortBus::decoded) {
    case port::pel_mask: pel_mask_ = v; break;
    case port::dac_read_index:
        dac_read_ = v;
        dac_component_ = 0;
        dac_state_ = dac::state_read;
        break;
    case port::dac_write_index:
        dac_write_ = v;
        dac_component_ = 0;
        dac_state_ = dac::state_write;
        break;
    default:
        dac_pending_[dac_component_] = v & dac::component_bits;
        if (++dac_component_ == 3) {
            dac_[dac_write_] = dac_pending_;
            dac_component_ = 0;
            ++dac_write_;
        }
    }
}

u32 Vga::colour(u8 index) const {
    const u8 mc = attr_[attr::mode_control], cs = attr_[attr::color_select];
    u8 d = attr_[index & 0x0F];
    if (mc & attr::p54_select) d = u8((d & 0x0F) | (cs & 0x03) << 4);
    d = u8((d & 0x3F) | (cs & 0x0C) << 4);
    const auto& c = dac_[d & pel_mask_];
    return dac_rgb(c[0], c[1], c[2]);
}

} // namespace pc
