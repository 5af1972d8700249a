#include "pc/dev/video.h"

#include "pc/facts/bda.h"

namespace pc {

namespace {
constexpr u8 blink_bit = 0x20; // in the BIOS copy of the mode control register
constexpr u16 default_shape = 0x0607;
constexpr int graphics_rows = 30; // 480 lines of 16-line characters
} // namespace

void Video::set_mode(u8 mode) {
    m_.write8(bda::linear(bda::video_mode), mode);
    m_.write16(bda::linear(bda::video_columns), columns);
    m_.write16(bda::linear(bda::video_page_size), 0x1000);
    m_.write8(bda::linear(bda::video_rows), graphics_mode(mode) ? graphics_rows - 1 : rows - 1);
    m_.write8(bda::linear(bda::char_height), 16);
    m_.write8(bda::linear(bda::active_page), 0);
    m_.write16(bda::linear(bda::crtc_base), mode == 7 ? 0x3B4 : 0x3D4);
    for (int p = 0; p < 8; ++p) m_.write16(bda::linear(u16(bda::cursor_pos + 2 * p)), 0);
    set_cursor_shape(default_shape);
    if (graphics_mode(mode)) return;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) put(r, c, {' ', 0x07});
    set_blink(true);
}

u8 Video::mode() const { return m_.read8(bda::linear(bda::video_mode)); }

int Video::cursor_row() const { return m_.read8(bda::linear(bda::cursor_pos + 1)); }
int Video::cursor_col() const { return m_.read8(bda::linear(bda::cursor_pos)); }

void Video::set_cursor(int row, int col) {
    m_.write8(bda::linear(bda::cursor_pos), u8(col));
    m_.write8(bda::linear(bda::cursor_pos + 1), u8(row));
}

u16 Video::cursor_shape() const { return m_.read16(bda::linear(bda::cursor_shape)); }
void Video::set_cursor_shape(u16 s) { m_.write16(bda::linear(bda::cursor_shape), s); }

void Video::set_blink(bool on) {
    blink_ = on;
    u8 mc = m_.read8(bda::linear(bda::mode_control));
    m_.write8(bda::linear(bda::mode_control), on ? u8(mc | blink_bit) : u8(mc & ~blink_bit));
}

Cell Video::cell(int row, int col) const {
    const u8* p = page() + (row * columns + col) * 2;
    return {p[0], p[1]};
}

void Video::put(int row, int col, Cell c) {
    u8* p = m_.ram(Memory::linear(segment(), u16((row * columns + col) * 2)));
    p[0] = c.ch;
    p[1] = c.attr;
}

void Video::scroll_up(int top, int left, int bottom, int right, int lines, u8 attr) {
    const int height = bottom - top + 1;
    if (lines <= 0 || lines >= height) lines = height;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            put(r, c, r + lines <= bottom ? cell(r + lines, c) : Cell{' ', attr});
}

void Video::scroll_down(int top, int left, int bottom, int right, int lines, u8 attr) {
    const int height = bottom - top + 1;
    if (lines <= 0 || lines >= height) lines = height;
    for (int r = bottom; r >= top; --r)
        for (int c = left; c <= right; ++c)
            put(r, c, r - lines >= top ? cell(r - lines, c) : Cell{' ', attr});
}

void Video::teletype(u8 ch) {
    int row = cursor_row(), col = cursor_col();
    switch (ch) {
    case '\r': col = 0; break;
    case '\n': ++row; break;
    case '\b':
        if (col > 0) --col;
        break;
    default:
        put(row, col, {ch, cell(row, col).attr});
        if (++col == columns) {
            col = 0;
            ++row;
        }
    }
    if (row == rows) {
        // The new line takes the attribute of the cell the cursor was on.
        scroll_up(0, 0, rows - 1, columns - 1, 1, cell(rows - 1, col).attr);
        row = rows - 1;
    }
    set_cursor(row, col);
}

} // namespace pc
