#include "pc/dev/video.h"

#include "pc/facts/bda.h"

#include <cstring>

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

// The window's rows move as runs of bytes: one move for the rows that
// stay, one fill of blanks for the rows that come free. Full-width windows
// are one run for all their rows.
void Video::scroll_up(int top, int left, int bottom, int right, int lines, u8 attr) {
    scroll(top, left, bottom, right, lines, attr, true);
}

void Video::scroll_down(int top, int left, int bottom, int right, int lines, u8 attr) {
    scroll(top, left, bottom, right, lines, attr, false);
}

void Video::scroll(int top, int left, int bottom, int right, int lines, u8 attr, bool up) {
    const int height = bottom - top + 1;
    if (lines <= 0 || lines >= height) lines = height;
    if (top < 0 || left < 0 || bottom >= rows || right >= columns || left > right || top > bottom) {
        // Off the page: cell by cell, as the page's addresses wrap.
        for (int i = 0; i < height; ++i) {
            const int r = up ? top + i : bottom - i;
            const int from = up ? r + lines : r - lines;
            const bool kept = up ? from <= bottom : from >= top;
            for (int c = left; c <= right; ++c)
                put(r, c, kept ? cell(from, c) : Cell{' ', attr});
        }
        return;
    }
    u8* page = m_.ram(Memory::linear(segment(), 0));
    auto at = [&](int r) { return page + (r * columns + left) * 2; };
    const std::size_t width = std::size_t(right - left + 1) * 2;
    const int kept = height - lines;
    const int dst = up ? top : top + lines, src = up ? top + lines : top;
    if (kept > 0) {
        if (width == std::size_t(columns) * 2)
            std::memmove(at(dst), at(src), width * std::size_t(kept));
        else if (up)
            for (int i = 0; i < kept; ++i)
                std::memmove(at(dst + i), at(src + i), width);
        else
            for (int i = kept - 1; i >= 0; --i)
                std::memmove(at(dst + i), at(src + i), width);
    }
    const int blank = up ? bottom - lines + 1 : top;
    for (int i = 0; i < lines; ++i) {
        u8* p = at(blank + i);
        for (std::size_t k = 0; k < width; k += 2) {
            p[k] = ' ';
            p[k + 1] = attr;
        }
    }
}

void Video::advance(u8 ch, std::optional<u8> attr) {
    int row = cursor_row(), col = cursor_col();
    switch (ch) {
    case '\r': col = 0; break;
    case '\n': ++row; break;
    case '\b':
        if (col > 0) --col;
        break;
    default:
        put(row, col, {ch, attr.value_or(cell(row, col).attr)});
        if (++col == columns) {
            col = 0;
            ++row;
        }
    }
    if (row == rows) {
        scroll_up(0, 0, rows - 1, columns - 1, 1, attr.value_or(cell(rows - 1, col).attr));
        row = rows - 1;
    }
    set_cursor(row, col);
}

} // namespace pc
