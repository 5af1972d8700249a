// Draws the 80x25 colour text page as the VGA shows it: 8x16 cells from the
// BIOS character ROM, 640x400 pixels.
#pragma once
#include "pc/front/image.h"
#include "pc/dev/video.h"

namespace pc::front {

// The 16 colours of the text attribute (the default VGA palette and DAC):
// low intensity 0-7, high intensity 8-15, colour 6 brown rather than dark
// yellow.
inline constexpr u32 text_palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Blinking characters are drawn in their visible phase; the cursor, when its
// shape is visible, as an underline in the colour of its cell's character.
Image render_text(const Video& v);

} // namespace pc::front
