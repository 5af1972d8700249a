// Draws the 80x25 colour text page as the VGA shows it: 8x16 cells from the
// BIOS character ROM, 640x400 pixels.
#pragma once
#include "pc/dev/video.h"
#include "pc/front/image.h"

#include <cstdint>
#include <vector>

namespace pc::front {

// The 16 colours of the text attribute (the default VGA palette and DAC):
// low intensity 0-7, high intensity 8-15, colour 6 brown rather than dark
// yellow.
inline constexpr u32 text_palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Where the display's two blinks stand: the cursor and the characters with
// the blink attribute, each shown or not. A VGA turns the cursor every 16
// frames and blinking text every 32, at 70 frames a second.
struct BlinkPhase {
    bool cursor = true, text = true;
};
// The phase `elapsed` after the display started.
BlinkPhase blink_phase(std::int64_t elapsed_ns);
// Nanoseconds from `elapsed_ns` to the next change of either blink.
std::int64_t next_blink_change(std::int64_t elapsed_ns);

// The cursor, when its shape is visible and in its visible phase, is an
// underline in the colour of its cell's character; blinking characters in
// their hidden phase show their background only. By default both are seen
// (snapshots show text in its visible phase).
Image render_text(const Video& v, BlinkPhase phase = {});
// Draws the cells marked in `cells` (row * 80 + column) again into a
// picture render_text made, the cursor with its cell: the picture is then
// render_text's of the page as it stands, where only those cells changed.
void redraw_cells(Image& img, const Video& v, BlinkPhase phase, const std::vector<bool>& cells);

} // namespace pc::front
