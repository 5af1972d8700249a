// The graphics screen of either adapter as raw bytes and as pixels, for the
// library's tests of saved areas, pictures and cursors: VGA planes 0-3 in
// full, or the 64 KiB of the Hercules card with its bank rule.
#pragma once
#include "hangul_fixture.h"
#include "libs/hangul/vga.h"
#include "pc/facts/vga_regs.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace testlib {

struct Screen {
    Library& l;
    bool vga() const { return l.m.vga() != nullptr; }
    static constexpr pc::u32 herc_base = 0xB0000;

    std::vector<pc::u8> bytes() const {
        std::vector<pc::u8> out;
        if (vga()) {
            for (int p = 0; p < 4; ++p)
                out.insert(out.end(), l.m.vga()->plane(p), l.m.vga()->plane(p) + 0x10000);
        } else {
            const pc::u8* p = l.m.memory().ram(herc_base);
            out.assign(p, p + 0x10000);
        }
        return out;
    }
    static std::size_t herc_at(int x, int y) {
        return std::size_t(0x2000 * (y % 4) + 80 * (y / 4) + x / 8);
    }
    // The colour of a pixel: 0-15 on VGA, 0 or 15 on Hercules.
    int pixel(int x, int y) const {
        const int bit = 7 - x % 8;
        if (!vga()) return (l.m.memory().read8(herc_base + pc::u32(herc_at(x, y))) >> bit) & 1 ? 15 : 0;
        const std::size_t off = std::size_t(y * 80 + x / 8);
        int c = 0;
        for (int p = 0; p < 4; ++p) c |= ((l.m.vga()->plane(p)[off] >> bit) & 1) << p;
        return c;
    }
    // Every byte of video memory from a fixed pseudo-random sequence.
    void scramble(pc::u32 seed = 4242) {
        if (vga()) {
            for (pc::u8 p = 0; p < 4; ++p) {
                hangul::h_vga_map_mask(l.h, pc::u8(1 << p));
                for (pc::u32 off = 0; off < 0x10000; ++off) {
                    seed = seed * 1103515245u + 12345u;
                    l.m.memory().write8(pc::vga::window_base + off, pc::u8(seed >> 16));
                }
            }
            hangul::h_vga_map_mask(l.h, 0x0F);
        } else {
            for (pc::u32 off = 0; off < 0x10000; ++off) {
                seed = seed * 1103515245u + 12345u;
                l.m.memory().write8(herc_base + off, pc::u8(seed >> 16));
            }
        }
    }
};

// The first differing byte, for a readable failure.
inline ::testing::AssertionResult same_bytes(const std::vector<pc::u8>& got,
                                             const std::vector<pc::u8>& want) {
    if (got.size() != want.size()) return ::testing::AssertionFailure() << "sizes differ";
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i])
            return ::testing::AssertionFailure() << "byte " << i << " (plane " << i / 0x10000
                                                 << " offset " << i % 0x10000 << "): got "
                                                 << int(got[i]) << " want " << int(want[i]);
    return ::testing::AssertionSuccess();
}

} // namespace testlib
