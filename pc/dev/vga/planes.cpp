// Processor access to the four planes. A read loads all four latches with
// the byte at that offset and returns one plane (read mode 0) or a colour
// comparison (read mode 1). A write combines, per plane, a source byte
// chosen by the write mode with the latch through the function select,
// keeps the latch where the bit mask is clear, and stores into the planes
// the map mask enables:
//
//   mode 0  source = the rotated processor byte, or the set/reset colour's
//           bit for planes in enable set/reset; bit mask applies
//   mode 1  the latches are stored as they are (a four-plane copy)
//   mode 2  source = the processor byte's bit p for plane p; bit mask applies
//   mode 3  source = the set/reset colour; the mask is the rotated processor
//           byte ANDed with the bit mask
#include "pc/dev/vga/vga.h"

namespace pc {

using namespace vga;

namespace {
constexpr u8 ror(u8 v, unsigned n) { return n ? u8(v >> n | v << (8 - n)) : v; }
constexpr u8 spread(u8 colour, int p) { return (colour >> p) & 1 ? u8(0xFF) : u8(0); }

u8 alu(u8 fn, u8 v, u8 latch) {
    switch (fn) {
    case gc::and_latch: return v & latch;
    case gc::or_latch: return v | latch;
    case gc::xor_latch: return v ^ latch;
    default: return v;
    }
}
} // namespace

bool Vga::decodes() const { return (gc_[gc::misc] >> gc::memory_map_shift & 3) <= 1; }

u8 Vga::read(u32 offset) {
    if (!decodes()) return 0xFF;
    const u16 o = u16(offset);
    for (int p = 0; p < 4; ++p) latch_[p] = planes_[p][o];
    if (!(gc_[gc::mode] & gc::read_mode_bit)) return latch_[gc_[gc::read_map] & 3];
    // Read mode 1: a bit is set where every plane that counts matches the
    // colour compare register.
    u8 r = 0xFF;
    for (int p = 0; p < 4; ++p)
        if ((gc_[gc::color_dont_care] >> p) & 1)
            r &= u8(~(latch_[p] ^ spread(gc_[gc::color_compare], p)));
    return r;
}

void Vga::write(u32 offset, u8 v) {
    if (!decodes()) return;
    const u16 o = u16(offset);
    const u8 map = seq_[seq::map_mask];
    const u8 fn = (gc_[gc::rotate] >> gc::function_shift) & 3;
    const u8 rot = gc_[gc::rotate] & gc::rotate_count_bits;
    const u8 sr = gc_[gc::set_reset], esr = gc_[gc::enable_set_reset];
    u8 mask = gc_[gc::bit_mask];
    u8 out[4];
    switch (gc_[gc::mode] & gc::write_mode_bits) {
    case 0: {
        const u8 r = ror(v, rot);
        for (int p = 0; p < 4; ++p) out[p] = alu(fn, (esr >> p) & 1 ? spread(sr, p) : r, latch_[p]);
        break;
    }
    case 1:
        for (int p = 0; p < 4; ++p) out[p] = latch_[p];
        mask = 0xFF;
        break;
    case 2:
        for (int p = 0; p < 4; ++p) out[p] = alu(fn, spread(v, p), latch_[p]);
        break;
    default:
        mask &= ror(v, rot);
        for (int p = 0; p < 4; ++p) out[p] = alu(fn, spread(sr, p), latch_[p]);
        break;
    }
    for (int p = 0; p < 4; ++p)
        if ((map >> p) & 1) planes_[p][o] = u8((out[p] & mask) | (latch_[p] & ~mask));
}

} // namespace pc
