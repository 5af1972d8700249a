#include "pc/front/window_fit.h"

#include <algorithm>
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

std::vector<Box> changed_boxes(const Image& before, const Image& after) {
    std::vector<Box> out;
    const int w = after.width;
    for (int y = 0; y < after.height; ++y) {
        const u32* a = &before.rgb[std::size_t(y) * std::size_t(w)];
        const u32* b = &after.rgb[std::size_t(y) * std::size_t(w)];
        int x0 = 0;
        while (x0 < w && a[x0] == b[x0]) ++x0;
        if (x0 == w) continue;
        int x1 = w;
        while (a[x1 - 1] == b[x1 - 1]) --x1;
        if (!out.empty() && out.back().y + out.back().h == y) {
            Box& run = out.back();
            const int right = std::max(run.x + run.w, x1);
            run.x = std::min(run.x, x0);
            run.w = right - run.x;
            ++run.h;
        } else {
            out.push_back({x0, y, x1 - x0, 1});
        }
    }
    return out;
}

std::vector<Box> cell_boxes(const std::vector<bool>& cells, int columns) {
    constexpr int cell_w = 8, cell_h = 16;
    std::vector<Box> out;
    int last_row = -2;
    for (std::size_t row = 0; row * std::size_t(columns) < cells.size(); ++row) {
        int c0 = -1, c1 = -1;
        for (int c = 0; c < columns; ++c)
            if (cells[row * std::size_t(columns) + std::size_t(c)]) {
                if (c0 < 0) c0 = c;
                c1 = c;
            }
        if (c0 < 0) continue;
        const Box b{c0 * cell_w, int(row) * cell_h, (c1 - c0 + 1) * cell_w, cell_h};
        if (last_row == int(row) - 1) {
            Box& run = out.back();
            const int right = std::max(run.x + run.w, b.x + b.w);
            run.x = std::min(run.x, b.x);
            run.w = right - run.x;
            run.h += cell_h;
        } else {
            out.push_back(b);
        }
        last_row = int(row);
    }
    return out;
}

namespace {
// The first window pixel of the span whose picture index (p - start) * n / len
// reaches `i`: the smallest p with (p - start) * n >= i * len.
int first_showing(int i, int n, int start, int len) {
    return start + int((std::int64_t(i) * len + n - 1) / n);
}
} // namespace

Box shown_in(const Box& r, int w, int h, const Box& box) {
    const int x0 = first_showing(r.x, w, box.x, box.w), x1 = first_showing(r.x + r.w, w, box.x, box.w);
    const int y0 = first_showing(r.y, h, box.y, box.h), y1 = first_showing(r.y + r.h, h, box.y, box.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace pc::front
