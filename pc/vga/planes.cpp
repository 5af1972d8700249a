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
//
// Only reads change the latches, so during a run of writes each plane's
// byte depends on the processor byte alone: a fill is one memset a plane,
// and a run in write mode 0 with no rotation, function or mask is one
// memcpy a plane. A move in write mode 1 stores what each read latched, a
// memmove a plane.
#include "pc/vga/vga.h"

#include <cstring>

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

void Vga::replan() {
    WritePlan& w = plan_;
    w.decodes = decodes();
    w.mode = gc_[gc::mode] & gc::write_mode_bits;
    w.rotate = gc_[gc::rotate] & gc::rotate_count_bits;
    w.function = (gc_[gc::rotate] >> gc::function_shift) & 3;
    w.bit_mask = gc_[gc::bit_mask];
    w.map = seq_[seq::map_mask];
    for (int p = 0; p < 4; ++p) {
        const bool cpu = w.mode == 0 && !((gc_[gc::enable_set_reset] >> p) & 1);
        w.from_cpu[p] = cpu ? 0xFF : 0;
        w.fixed[p] = cpu ? 0 : spread(gc_[gc::set_reset], p);
    }
}

void Vga::compose(u8 v, u8 (&out)[4]) const {
    const WritePlan& w = plan_;
    u8 mask = w.bit_mask;
    u8 src[4];
    switch (w.mode) {
    case 0: {
        const u8 r = ror(v, w.rotate);
        for (int p = 0; p < 4; ++p) src[p] = u8((r & w.from_cpu[p]) | w.fixed[p]);
        break;
    }
    case 1:
        for (int p = 0; p < 4; ++p) out[p] = latch_[p];
        return;
    case 2:
        for (int p = 0; p < 4; ++p) src[p] = spread(v, p);
        break;
    default:
        mask &= ror(v, w.rotate);
        for (int p = 0; p < 4; ++p) src[p] = w.fixed[p];
        break;
    }
    for (int p = 0; p < 4; ++p)
        out[p] = u8((alu(w.function, src[p], latch_[p]) & mask) | (latch_[p] & ~mask));
}

u8 Vga::read(u32 offset) {
    if (!plan_.decodes) return 0xFF;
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
    if (!plan_.decodes) return;
    const u16 o = u16(offset);
    u8 out[4];
    compose(v, out);
    for (int p = 0; p < 4; ++p)
        if ((plan_.map >> p) & 1) planes_[p][o] = out[p];
}

void Vga::fill(u32 offset, u8 v, u32 count) {
    if (!plan_.decodes || !count) return;
    u8 out[4];
    compose(v, out);
    for (int p = 0; p < 4; ++p)
        if ((plan_.map >> p) & 1) std::memset(&planes_[p][offset], out[p], count);
}

void Vga::write_run(u32 offset, const u8* src, u32 count) {
    if (!plan_.decodes || !count) return;
    const WritePlan& w = plan_;
    const bool plain = w.mode == 0 && w.rotate == 0 && w.function == gc::replace && w.bit_mask == 0xFF;
    if (w.mode == 1 || plain) {
        for (int p = 0; p < 4; ++p) {
            if (!((w.map >> p) & 1)) continue;
            if (w.mode == 1) std::memset(&planes_[p][offset], latch_[p], count);
            else if (w.from_cpu[p]) std::memcpy(&planes_[p][offset], src, count);
            else std::memset(&planes_[p][offset], w.fixed[p], count);
        }
        return;
    }
    for (u32 k = 0; k < count; ++k) write(offset + k, src[k]);
}

void Vga::read_run(u32 offset, u8* dst, u32 count) {
    if (!count) return;
    if (!plan_.decodes) {
        std::memset(dst, 0xFF, count);
        return;
    }
    if (gc_[gc::mode] & gc::read_mode_bit) {
        for (u32 k = 0; k < count; ++k) dst[k] = read(offset + k);
        return;
    }
    std::memcpy(dst, &planes_[gc_[gc::read_map] & 3][offset], count);
    for (int p = 0; p < 4; ++p) latch_[p] = planes_[p][offset + count - 1];
}

void Vga::move(u32 dst, u32 src, u32 count) {
    if (!plan_.decodes || !count) return;
    if (plan_.mode != 1) return MemoryWindow::move(dst, src, count);
    for (int p = 0; p < 4; ++p)
        if ((plan_.map >> p) & 1) std::memmove(&planes_[p][dst], &planes_[p][src], count);
    // The latches hold the last byte read: the lowest when the move ran
    // downwards. Neither was written by the move.
    const u32 last = dst > src && dst < src + count ? src : src + count - 1;
    for (int p = 0; p < 4; ++p) latch_[p] = planes_[p][last];
}

} // namespace pc
