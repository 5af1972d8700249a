// The window's geometry, kept apart from SDL so that it can be tested: the
// picture fills the largest 4:3 box the window holds (as on a VGA monitor,
// whatever the mode's pixels), centred, black bars round it.
#pragma once

namespace pc::front {

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// The 4:3 box in a window of `w` x `h`.
Box letterbox(int w, int h);
// The largest whole factor (1 to 8) by which 640x480 fits `w` x `h`.
int fit_scale(int w, int h);

} // namespace pc::front
