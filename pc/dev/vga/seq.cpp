// Sequencer (3C4h index, 3C5h data). The map mask selects the planes a
// processor write reaches; the other registers are kept for reading back.
#include "pc/dev/vga/vga.h"

namespace pc {

using namespace vga;

u8 Vga::seq_in(u16 port) {
    if (port % PortBus::decoded == port::seq_index) return seq_index_;
    return seq_index_ < seq::count ? seq_[seq_index_] : u8(0xFF);
}

void Vga::seq_out(u16 port, u8 v) {
    if (port % PortBus::decoded == port::seq_index) {
        seq_index_ = v & 0x07;
        return;
    }
    if (seq_index_ >= seq::count) return;
    // Only the four plane bits of the map mask exist.
    const u8 value = seq_index_ == seq::map_mask ? u8(v & 0x0F) : v;
    if (seq_[seq_index_] == value) return;
    seq_[seq_index_] = value;
    replan();
}

} // namespace pc
