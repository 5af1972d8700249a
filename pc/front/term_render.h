// Drawing the text page in a UTF-8 terminal: code page 437 glyphs, the 16
// colours (bright backgrounds while blinking is off), the hardware cursor.
// Pure: from what the terminal shows and the page as it should look, the
// bytes that change only the cells that differ.
#pragma once
#include "pc/dev/video.h"

#include <array>
#include <optional>
#include <string>

namespace pc::front {

// The text page as the display adapter would show it.
struct Frame {
    std::array<u8, Video::page_bytes> page{}; // character and attribute per cell
    bool blink = true;                        // attribute bit 7: blink, else bright background
    int cursor_row = 0, cursor_col = 0;
    bool cursor_visible = true;
    bool operator==(const Frame&) const = default;
};

Frame capture(const Video& v);

// What the terminal shows after our output, as far as we know it.
struct Shown {
    Frame frame;
    int row = -1, col = -1; // the terminal's cursor; -1: unknown. col 80: past
                            // the last column (where only absolute moves work)
    int sgr = -1;           // the colours it writes with (see term_render.cpp); -1: unknown
    bool cursor_on = false; // its cursor is shown
};

struct Rendered {
    std::string bytes;
    Shown shown;
};

// The bytes that turn the terminal from `before` (nullptr: its contents are
// unknown, so every cell is drawn) into `next`.
Rendered render(const Shown* before, const Frame& next);

// The same in place: the bytes appended to `out`, `shown` (empty: contents
// unknown) brought up to date without copying the page more than once.
void render(std::optional<Shown>& shown, const Frame& next, std::string& out);

} // namespace pc::front
