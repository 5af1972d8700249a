// The VGA: port decoding to the register blocks, and the device's lifetime.
#include "pc/dev/vga/vga.h"

namespace pc {

using namespace vga;

Vga::Vga(Memory& m, PortBus& bus) : mem_(m), bus_(bus) {
    bus_.attach(port::first, port::last, this);
    mem_.map_window(window_base, window_size, this);
    load_mode(3, true);
}

Vga::~Vga() {
    bus_.attach(port::first, port::last, nullptr);
    mem_.map_window(window_base, window_size, nullptr);
}

u8 Vga::in(u16 port) {
    switch (port % PortBus::decoded) {
    case port::attr_index:
    case port::attr_read: return attr_in(port);
    case port::status0: return 0x00;
    case port::seq_index:
    case port::seq_data: return seq_in(port);
    case port::pel_mask:
    case port::dac_read_index:
    case port::dac_write_index:
    case port::dac_data: return dac_in(port);
    case port::feature_read: return 0x00;
    case port::misc_read: return misc_;
    case port::gc_index:
    case port::gc_data: return gc_in(port);
    case port::crtc_index:
    case port::crtc_data: return crtc_in(port);
    case port::status1: return status_in(port);
    default: return 0xFF;
    }
}

void Vga::out(u16 port, u8 v) {
    const u16 p = port % PortBus::decoded;
    // The graphics controller acts on processor access only, which counts
    // when the planes change.
    if (p != port::gc_index && p != port::gc_data) ++changes_;
    switch (p) {
    case port::attr_index: attr_out(port, v); break;
    case port::misc_write: misc_ = v; break;
    case port::seq_index:
    case port::seq_data: seq_out(port, v); break;
    case port::pel_mask:
    case port::dac_read_index:
    case port::dac_write_index:
    case port::dac_data: dac_out(port, v); break;
    case port::gc_index:
    case port::gc_data: gc_out(port, v); break;
    case port::crtc_index:
    case port::crtc_data: crtc_out(port, v); break;
    default: break; // feature control and the rest: nothing the machine models
    }
}

} // namespace pc
