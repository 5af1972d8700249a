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
    const std::int64_t next = (frame_of(elapsed_ns) / cursor_frames + 1) * cursor_frames * frame_ns;
    return next - elapsed_ns;
}

Image render_text(const Video& v, BlinkPhase phase) {
    Image img(Video::columns * glyph_width, Video::rows * glyph_height);
    for (int r = 0; r < Video::rows; ++r) {
        for (int c = 0; c < Video::columns; ++c) {
            const Cell cell = v.cell(r, c);
            // With blinking on, attribute bit 7 makes the character blink
            // and leaves three bits of background colour.
            const u8 back = v.blink() ? u8(cell.attr & ~blink_attr_bit) : cell.attr;
            const u32 bg = text_palette[back >> 4];
            const bool hidden = v.blink() && (cell.attr & blink_attr_bit) && !phase.text;
            const u32 fg = hidden ? bg : text_palette[cell.attr & 0x0F];
            const u8* glyph = font8x16[cell.ch];
            for (int y = 0; y < glyph_height; ++y) {
                const u8 bits = glyph[y];
                for (int x = 0; x < glyph_width; ++x)
                    img.at(c * glyph_width + x, r * glyph_height + y) =
                        (bits & (0x80 >> x)) ? fg : bg;
            }
        }
    }
    const int cr = v.cursor_row(), cc = v.cursor_col();
    if (phase.cursor && v.cursor_visible() && cr < Video::rows && cc < Video::columns) {
        const u32 fg = text_palette[v.cell(cr, cc).attr & 0x0F];
        for (int y = cursor_top; y <= cursor_bottom; ++y)
            for (int x = 0; x < glyph_width; ++x)
                img.at(cc * glyph_width + x, cr * glyph_height + y) = fg;
    }
    return img;
}

} // namespace pc::front
