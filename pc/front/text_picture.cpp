/*
 * Turns the text page held by Video into pixels, with blink state worked out from elapsed time
 * alone. render_text paints every cell and then the cursor; redraw_cells runs the same two steps
 * for marked cells only, so both give the same pixels for a cell. Nothing is kept between calls:
 * the caller supplies the phase and holds the image.
 */
#include "pc/front/text_picture.h"

#include "pc/dev/font8x16.h"

namespace pc::front {

namespace {
constexpr u8 blink_attr_bit = 0x80;
// The VGA BIOS emulates the CGA's default cursor (lines 6-7 of 8) as lines
// 13-14 of the 16-line cell.
constexpr int cursor_top = 13, cursor_bottom = 14;
constexpr std::int64_t frames_per_second = 70, cursor_frames = 16, text_frames = 32;

std::int64_t frame_of(std::int64_t ns) {
    return ns / (1'000'000'000 / frames_per_second);
}
} // namespace

BlinkPhase blink_phase(std::int64_t elapsed_ns) {
    const std::int64_t f = frame_of(elapsed_ns);
    return {(f / cursor_frames) % 2 == 0, (f / text_frames) % 2 == 0};
}

std::int64_t next_blink_change(std::int64_t elapsed_ns) {
    const std::int64_t frame_ns = 1'000'000'000 / frames_per_second;
    // Text turns at multiples of 32 frames, which are multiples of 16 too, so the cursor's next
    // turn covers both. From frame 20 the target is frame 32. The result is always above zero.
    const std::int64_t next = (frame_of(elapsed_ns) / cursor_frames + 1) * cursor_frames * frame_ns;
    return next - elapsed_ns;
}

namespace {
void draw_cell(Image& img, const Video& v, int r, int c, BlinkPhase phase) {
    const Cell cell = v.cell(r, c);
    // With blinking on, attribute bit 7 makes the character blink and
    // leaves three bits of background colour.
    const u8 back = v.blink() ? u8(cell.attr & ~blink_attr_bit) : cell.attr;
    // Attribute 0x9E gives background 1 and blinking colour 14 with blinking on, but steady
    // background 9 with it off.
    const u32 bg = text_palette[back >> 4];
    const bool hidden = v.blink() && (cell.attr & blink_attr_bit) && !phase.text;
    const u32 fg = hidden ? bg : text_palette[cell.attr & 0x0F];
    const u8* glyph = font8x16[cell.ch];
    for (int y = 0; y < glyph_height; ++y) {
        const u8 bits = glyph[y];
        u32* row = &img.at(c * glyph_width, r * glyph_height + y);
        for (int x = 0; x < glyph_width; ++x) row[x] = (bits & (0x80 >> x)) ? fg : bg;
    }
}

// The cursor over its cell, if it shows and its cell is `only` (-1: any).
void draw_cursor(Image& img, const Video& v, BlinkPhase phase, int only = -1) {
    const int cr = v.cursor_row(), cc = v.cursor_col();
    // A cursor positioned outside the page draws nothing, which also keeps the cell lookup below
    // in range.
    if (!phase.cursor || !v.cursor_visible() || cr >= Video::rows || cc >= Video::columns) return;
    if (only >= 0 && only != cr * Video::columns + cc) return;
    const u32 fg = text_palette[v.cell(cr, cc).attr & 0x0F];
    for (int y = cursor_top; y <= cursor_bottom; ++y)
        for (int x = 0; x < glyph_width; ++x) img.at(cc * glyph_width + x, cr * glyph_height + y) = fg;
}
} // namespace

Image render_text(const Video& v, BlinkPhase phase) {
    Image img(Video::columns * glyph_width, Video::rows * glyph_height);
    for (int r = 0; r < Video::rows; ++r)
        for (int c = 0; c < Video::columns; ++c) draw_cell(img, v, r, c, phase);
    draw_cursor(img, v, phase);
    return img;
}

void redraw_cells(Image& img, const Video& v, BlinkPhase phase, const std::vector<bool>& cells) {
    for (int i = 0; i < Video::rows * Video::columns; ++i) {
        // The vector needs an entry for each of the 2000 cells.
        if (!cells[std::size_t(i)]) continue;
        draw_cell(img, v, i / Video::columns, i % Video::columns, phase);
        // Repainting the cell wiped its underline. A cursor that moved needs its old cell marked
        // as well, or the old underline stays.
        draw_cursor(img, v, phase, i);
    }
}

} // namespace pc::front
