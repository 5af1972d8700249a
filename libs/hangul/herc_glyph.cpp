// Hercules glyph and bitmap writers, images and their size. A source byte
// rotated right by x mod 8 spreads over two screen bytes; only its set bits
// act: they set pixels for a colour other than 0 and clear them for 0.
#include "libs/hangul/herc.h"
#include "libs/hangul/masks.h"

namespace hangul {

namespace {
// Merges glyph and bitmap bits into the page and copies pixel rectangles out and back. The glyph
// and bitmap routines share rows_out, which reads the source bytes without gaps between rows. An
// image buffer holds two edge masks, the inner byte columns row by row, then the left and the
// right column; saving and restoring must agree on this order, and h_herc_image_size on its
// length.
constexpr int glyph_rows = 16;

void ink(far_ptr<u8> m, u16 off, u8 bits, u8 colour) {
    m[off] = colour ? u8(m[off] | bits) : u8(m[off] & ~bits);
}

void rows_out(hlib& h, i16 x, i16 y, far_ptr<u8> src, int width, int rows, u8 colour) {
    auto m = h_herc_mem(h);
    const int s = x % 8;
    const u8 mask = u8(0xFF >> s);
    u16 line = h_herc_row_off(y);
    u16 at = 0;
    for (int r = 0; r < rows; ++r, line = h_herc_next_line(line))
        for (int j = 0; j < width; ++j) {
            // At x = 3 the byte 0xC1 rotates to 0x38: 0x18 goes to the first screen byte and 0x20
            // to the next. When x is a multiple of 8 the second part is 0 and the next byte keeps
            // its value.
            const u8 v = h_rotate_right(src[at++], s);
            const u16 off = u16(line + x / 8 + j);
            ink(m, off, v & mask, colour);
            ink(m, u16(off + 1), v & u8(~mask), colour);
        }
}

struct Layout {
    i16 b1, b2, rows;
    bool inner() const { return b2 - b1 >= 2; }
    bool single() const { return b1 == b2; }
};
} // namespace

void h_herc_glyph8(hlib& h, i16 x, i16 y, far_ptr<u8> glyph, u8 colour) {
    rows_out(h, x, y, glyph, 1, glyph_rows, colour);
}

void h_herc_glyph16(hlib& h, i16 x, i16 y, far_ptr<u8> glyph, u8 colour) {
    rows_out(h, x, y, glyph, 2, glyph_rows, colour);
}

void h_herc_bitmap(hlib& h, i16 x, i16 y, far_ptr<u8> bitmap, i16 width, i16 rows, u8 colour) {
    rows_out(h, x, y, bitmap, width, rows, colour);
}

u16 h_herc_image_size(hlib&, i16 x1, i16 y1, i16 x2, i16 y2) {
    // The 2 is for the masks: x from 5 to 20 over 10 rows takes three byte columns, 32 bytes in
    // all.
    return u16((y2 - y1 + 1) * (x2 / 8 - x1 / 8 + 1) + 2);
}

void h_herc_get_rows(hlib& h, i16 b1, i16 y1, i16 b2, i16 y2, far_ptr<u8> buf) {
    auto m = h_herc_mem(h);
    u16 line = h_herc_row_off(y1), at = 0;
    if (b2 < b1) return;
    const u16 n = u16(b2 - b1 + 1);
    for (int y = y1; y <= y2; ++y, line = h_herc_next_line(line), at = u16(at + n))
        h.crt._fmemmove(buf + at, m + u16(line + b1), n);
}

void h_herc_put_rows(hlib& h, i16 b1, i16 y1, i16 b2, i16 y2, far_ptr<u8> buf, u8 mask) {
    auto m = h_herc_mem(h);
    u16 line = h_herc_row_off(y1), at = 0;
    if (mask == 0xFF && b2 >= b1) {
        const u16 n = u16(b2 - b1 + 1);
        for (int y = y1; y <= y2; ++y, line = h_herc_next_line(line), at = u16(at + n))
            h.crt._fmemmove(m + u16(line + b1), buf + at, n);
        return;
    }
    // Bits outside the mask keep what the screen shows. An empty span with mask 0xFF also ends up
    // here and writes nothing.
    for (int y = y1; y <= y2; ++y, line = h_herc_next_line(line))
        for (int b = b1; b <= b2; ++b) {
            const u16 off = u16(line + b);
            m[off] = u8((m[off] & ~mask) | (buf[at++] & mask));
        }
}

// A rectangle inside one byte column keeps that column once, under both
// masks, so the image is as long as its size says.
void h_herc_get_image(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> buf) {
    const Layout l{i16(x1 / 8), i16(x2 / 8), i16(y2 - y1 + 1)};
    buf[0] = h_mask_left(x1);
    buf[1] = h_mask_right(x2);
    long at = 2;
    if (l.inner()) {
        h_herc_get_rows(h, i16(l.b1 + 1), y1, i16(l.b2 - 1), y2, buf + at);
        at += long(l.rows) * (l.b2 - l.b1 - 1);
    }
    // Edge bytes are stored whole; the masks cut them only when the image is put back.
    h_herc_get_rows(h, l.b1, y1, l.b1, y2, buf + at);
    if (!l.single()) h_herc_get_rows(h, l.b2, y1, l.b2, y2, buf + at + l.rows);
}

// The masks come from the buffer and no bits are shifted, so the target needs the size and the x
// mod 8 of the saved rectangle: one taken at 5 to 20 can go to 13 to 28.
void h_herc_put_image(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> buf) {
    const Layout l{i16(x1 / 8), i16(x2 / 8), i16(y2 - y1 + 1)};
    const u8 lm = buf[0], rm = buf[1];
    long at = 2;
    if (l.inner()) {
        h_herc_put_rows(h, i16(l.b1 + 1), y1, i16(l.b2 - 1), y2, buf + at, 0xFF);
        at += long(l.rows) * (l.b2 - l.b1 - 1);
    }
    h_herc_put_rows(h, l.b1, y1, l.b1, y2, buf + at, l.single() ? u8(lm & rm) : lm);
    if (!l.single()) h_herc_put_rows(h, l.b2, y1, l.b2, y2, buf + at + l.rows, rm);
}

} // namespace hangul
