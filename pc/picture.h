// A screen as the display shows it: width x height pixels, three bytes
// (red, green, blue) each, row after row from the top.
#pragma once
#include "pc/types.h"

#include <vector>

namespace pc {

struct Rgb {
    u8 r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<u8> rgb;

    void resize(int w, int h) {
        width = w;
        height = h;
        rgb.assign(std::size_t(w) * std::size_t(h) * 3, 0);
    }
    void set(int x, int y, Rgb c) {
        u8* p = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    Rgb at(int x, int y) const {
        const u8* p = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
        return {p[0], p[1], p[2]};
    }
};

// A 6-bit DAC component as an 8-bit intensity (3Fh gives FFh).
constexpr u8 dac_to_8bit(u8 v) { return u8((v << 2) | (v >> 4)); }

} // namespace pc
