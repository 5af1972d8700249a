#include "pc/front/window_fit.h"

#include <cstdint>

namespace pc::front {

namespace {
constexpr int box_w = 640, box_h = 480;
}

Box letterbox(int w, int h) {
    Box b{0, 0, w, h};
    if (std::int64_t(w) * box_h > std::int64_t(h) * box_w) b.w = int(std::int64_t(h) * box_w / box_h);
    else b.h = int(std::int64_t(w) * box_h / box_w);
    b.x = (w - b.w) / 2;
    b.y = (h - b.h) / 2;
    return b;
}

int fit_scale(int w, int h) {
    int s = 1;
    while (box_w * (s + 1) <= w && box_h * (s + 1) <= h && s < 8) ++s;
    return s;
}

} // namespace pc::front
