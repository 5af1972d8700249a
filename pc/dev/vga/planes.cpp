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
#include "pc/dev/vga/vga.h"

#include <array>
#include <cstring>

namespace pc {

using namespace vga;

namespace {
constexpr u8 ror(u8 v, unsigned n) { return n ? u8(v >> n | v << (8 - n)) : v; }
constexpr u8 spread(u8 colour, int p) { return (colour >> p) & 1 ? u8(0xFF) : u8(0); }
// A byte in all four planes.
constexpr u32 lanes(u8 v) {
    return v * 0x01010101u;
}
// FFh in plane p where bit p of the colour is set.
constexpr u32 colour_lanes(u8 colour) {
    u32 r = 0;
    for (int p = 0; p < 4; ++p)
        r |= u32(spread(colour, p)) << 8 * p;
    return r;
}
constexpr auto colour_table = [] {
    std::array<u32, 16> t{};
    for (int c = 0; c < 16; ++c)
        t[std::size_t(c)] = colour_lanes(u8(c));
    return t;
}();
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
    const u32 sr = colour_table[gc_[gc::set_reset] & 15];
    const u32 cpu = w.mode == 0 ? ~colour_table[gc_[gc::enable_set_reset] & 15] : 0;
    w.from_cpu = cpu;
    w.fixed = sr & ~cpu;
    w.read_shift = u8(8 * (gc_[gc::read_map] & 3));
    w.colour_mask = w.mode == 3 && w.function == gc::replace && w.map == 0x0F &&
                    !(gc_[gc::mode] & gc::read_mode_bit);
}

inline u32 Vga::compose(u8 v) const {
    const WritePlan& w = plan_;
    u8 mask = w.bit_mask;
    u32 src;
    switch (w.mode) {
    case 0:
        src = (lanes(ror(v, w.rotate)) & w.from_cpu) | w.fixed;
        break;
    case 1:
        return latch_;
    case 2:
        src = colour_table[v & 15];
        break;
    default:
        mask &= ror(v, w.rotate);
        src = w.fixed;
        break;
    }
    switch (w.function) {
    case gc::and_latch:
        src &= latch_;
        break;
    case gc::or_latch:
        src |= latch_;
        break;
    case gc::xor_latch:
        src ^= latch_;
        break;
    default:
        break;
    }
    const u32 m = lanes(mask);
    return (src & m) | (latch_ & ~m);
}

inline void Vga::store(u16 o, u32 bytes) {
    const u8 map = plan_.map;
    if (map == 0x0F) {
        planes_[0][o] = u8(bytes);
        planes_[1][o] = u8(bytes >> 8);
        planes_[2][o] = u8(bytes >> 16);
        planes_[3][o] = u8(bytes >> 24);
        return;
    }
    if (map & 1) planes_[0][o] = u8(bytes);
    if (map & 2) planes_[1][o] = u8(bytes >> 8);
    if (map & 4) planes_[2][o] = u8(bytes >> 16);
    if (map & 8) planes_[3][o] = u8(bytes >> 24);
}

inline u8 Vga::latch_in(u16 o) {
    latch_ = u32(planes_[0][o]) | u32(planes_[1][o]) << 8 | u32(planes_[2][o]) << 16 |
             u32(planes_[3][o]) << 24;
    if (!(gc_[gc::mode] & gc::read_mode_bit)) return u8(latch_ >> 8 * (gc_[gc::read_map] & 3));
    // Read mode 1: a bit is set where every plane that counts matches the
    // colour compare register.
    u8 r = 0xFF;
    for (int p = 0; p < 4; ++p)
        if ((gc_[gc::color_dont_care] >> p) & 1)
            r &= u8(~(latch(p) ^ spread(gc_[gc::color_compare], p)));
    return r;
}

u8 Vga::read(u32 offset) {
    return plan_.decodes ? latch_in(u16(offset)) : u8(0xFF);
}

void Vga::write(u32 offset, u8 v) {
    if (!plan_.decodes) return;
    ++changes_;
    store(u16(offset), compose(v));
}

u8 Vga::exchange(u32 offset, u8 v) {
    if (!plan_.decodes) return 0xFF;
    ++changes_;
    if (plan_.colour_mask) {
        // Write mode 3 into all planes, the glyph writers' case: each plane
        // takes its set/reset bit where the mask is set, keeps its byte
        // elsewhere.
        const u16 o = u16(offset);
        const u8 m = u8(plan_.bit_mask & ror(v, plan_.rotate));
        u8& b0 = planes_[0][o];
        u8& b1 = planes_[1][o];
        u8& b2 = planes_[2][o];
        u8& b3 = planes_[3][o];
        const u32 l = u32(b0) | u32(b1) << 8 | u32(b2) << 16 | u32(b3) << 24;
        const u32 lm = lanes(m);
        const u32 out = (plan_.fixed & lm) | (l & ~lm);
        b0 = u8(out);
        b1 = u8(out >> 8);
        b2 = u8(out >> 16);
        b3 = u8(out >> 24);
        latch_ = l;
        return u8(l >> plan_.read_shift);
    }
    const u8 old = latch_in(u16(offset));
    store(u16(offset), compose(v));
    return old;
}

void Vga::fill(u32 offset, u8 v, u32 count) {
    if (!plan_.decodes || !count) return;
    ++changes_;
    const u32 out = compose(v);
    for (int p = 0; p < 4; ++p)
        if ((plan_.map >> p) & 1) std::memset(&planes_[p][offset], u8(out >> 8 * p), count);
}

void Vga::write_run(u32 offset, const u8* src, u32 count) {
    if (!plan_.decodes || !count) return;
    ++changes_;
    const WritePlan& w = plan_;
    const bool plain =
        w.mode == 0 && w.rotate == 0 && w.function == gc::replace && w.bit_mask == 0xFF;
    if (w.mode == 1 || plain) {
        for (int p = 0; p < 4; ++p) {
            if (!((w.map >> p) & 1)) continue;
            if (w.mode == 1)
                std::memset(&planes_[p][offset], latch(p), count);
            else if ((w.from_cpu >> 8 * p) & 1)
                std::memcpy(&planes_[p][offset], src, count);
            else
                std::memset(&planes_[p][offset], u8(w.fixed >> 8 * p), count);
        }
        return;
    }
    for (u32 k = 0; k < count; ++k)
        store(u16(offset + k), compose(src[k]));
}

void Vga::read_run(u32 offset, u8* dst, u32 count) {
    if (!count) return;
    if (!plan_.decodes) {
        std::memset(dst, 0xFF, count);
        return;
    }
    if (gc_[gc::mode] & gc::read_mode_bit) {
        for (u32 k = 0; k < count; ++k)
            dst[k] = read(offset + k);
        return;
    }
    std::memcpy(dst, &planes_[gc_[gc::read_map] & 3][offset], count);
    (void)read(offset + count - 1); // the latches of the last byte
}

void Vga::move(u32 dst, u32 src, u32 count) {
    if (!plan_.decodes || !count) return;
    if (plan_.mode != 1) return MemoryWindow::move(dst, src, count);
    ++changes_;
    for (int p = 0; p < 4; ++p)
        if ((plan_.map >> p) & 1) std::memmove(&planes_[p][dst], &planes_[p][src], count);
    // The latches hold the last byte read: the lowest when the move ran
    // downwards. Neither was written by the move.
    (void)read(dst > src && dst < src + count ? src : src + count - 1);
}

} // namespace pc
