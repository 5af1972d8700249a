// A screen as an adapter scans it out: width x height pixels, row by row
// from the top left, each 0xRRGGBB (the layout of the front ends' Image).
#pragma once
#include "pc/base/types.h"

#include <vector>

namespace pc {

struct Picture {
    int width = 0, height = 0;
    std::vector<u32> rgb;

    void resize(int w, int h) {
        width = w;
        height = h;
        rgb.assign(std::size_t(w) * std::size_t(h), 0);
    }
    u32& at(int x, int y) { return rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    u32 at(int x, int y) const { return rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// A colour of three 6-bit DAC components as 0xRRGGBB (3Fh gives FFh).
constexpr u32 dac_rgb(u8 r, u8 g, u8 b) {
    auto c = [](u8 v) { return u32((v << 2) | (v >> 4)); };
    return c(r) << 16 | c(g) << 8 | c(b);
}

} // namespace pc
