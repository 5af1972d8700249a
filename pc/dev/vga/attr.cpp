// Attribute controller (3C0h): one port for index and data, told apart by a
// flip-flop that a read of input status 1 (3DAh) resets to "index". The
// index byte's bit 5 hands the palette back to the display; while it is
// clear the palette can be loaded and the screen shows the overscan colour.
#include "pc/dev/vga/vga.h"

namespace pc {

using namespace vga;

u8 Vga::attr_in(u16 port) {
    if (port % PortBus::decoded == port::attr_index) return attr_index_;
    const u8 i = attr_index_ & attr::index_bits;
    return i < attr::count ? attr_[i] : u8(0xFF);
}

void Vga::attr_out(u16, u8 v) {
    if (!attr_data_next_) {
        attr_index_ = v & (attr::index_bits | attr::palette_source);
    } else {
        const u8 i = attr_index_ & attr::index_bits;
        if (i < attr::palette_count) attr_[i] = v & 0x3F;
        else if (i < attr::count) attr_[i] = v;
    }
    attr_data_next_ = !attr_data_next_;
}

void Vga::set_blink(bool on) {
    ++changes_;
    u8& mc = attr_[attr::mode_control];
    mc = on ? u8(mc | attr::blink_bit) : u8(mc & ~attr::blink_bit);
}

} // namespace pc
