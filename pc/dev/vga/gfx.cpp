// Graphics controller (3CEh index, 3CFh data): set/reset, enable set/reset,
// colour compare, rotate and function, read map select, mode, misc, colour
// don't care and bit mask. How they act on memory is in planes.cpp.
#include "pc/dev/vga/vga.h"

namespace pc {

using namespace vga;

namespace {
// The bits each register has; the others read back as 0.
constexpr u8 gc_bits[gc::count] = {0x0F, 0x0F, 0x0F, 0x1F, 0x03, 0x7B, 0x0F, 0x0F, 0xFF};
} // namespace

u8 Vga::gc_in(u16 port) {
    if (port % PortBus::decoded == port::gc_index) return gc_index_;
    return gc_index_ < gc::count ? gc_[gc_index_] : u8(0xFF);
}

void Vga::gc_out(u16 port, u8 v) {
    if (port % PortBus::decoded == port::gc_index) {
        gc_index_ = v & 0x0F;
        return;
    }
    if (gc_index_ >= gc::count) return;
    const u8 value = v & gc_bits[gc_index_];
    if (gc_[gc_index_] == value) return; // programs set registers again and again
    gc_[gc_index_] = value;
    replan();
}

} // namespace pc
