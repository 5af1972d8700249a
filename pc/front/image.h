// A picture of the screen as the host sees it: width x height pixels, row by
// row from the top left, each 0xRRGGBB. Every mode's renderer draws into it
// and every picture consumer (PNG snapshots, a window) reads it.
#pragma once
#include "pc/base/types.h"

#include <vector>

namespace pc::front {

struct Image {
    int width = 0, height = 0;
    std::vector<u32> rgb;

    Image() = default;
    Image(int w, int h, u32 fill = 0) : width(w), height(h), rgb(std::size_t(w) * std::size_t(h), fill) {}
    u32& at(int x, int y) { return rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    u32 at(int x, int y) const { return rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

} // namespace pc::front
