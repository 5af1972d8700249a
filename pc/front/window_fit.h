// The window's geometry, kept apart from SDL so that it can be tested: the
// picture fills the largest 4:3 box the window holds (as on a VGA monitor,
// whatever the mode's pixels), centred, black bars round it.
#pragma once
#include "pc/front/image.h"

#include <vector>

namespace pc::front {

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Box&) const = default;
};

// The 4:3 box in a window of `w` x `h`.
Box letterbox(int w, int h);
// The largest whole factor (1 to 8) by which 640x480 fits `w` x `h`.
int fit_scale(int w, int h);

// Where `after` differs from `before` (pictures of one size): one box for
// each run of changed lines, as wide as the changes in it. A cursor blink is
// one small box; nothing changed, none.
std::vector<Box> changed_boxes(const Image& before, const Image& after);

// The same for the text page's cells of 8x16 pixels marked in `cells`
// (row * columns + column).
std::vector<Box> cell_boxes(const std::vector<bool>& cells, int columns);

// The window pixels that show the picture's pixels `r` when a picture of
// `w` x `h` is drawn nearest-neighbour into `box`: window pixel X shows
// picture column (X - box.x) * w / box.w, and so on for the lines.
Box shown_in(const Box& r, int w, int h, const Box& box);

} // namespace pc::front
