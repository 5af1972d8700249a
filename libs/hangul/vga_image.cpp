// VGA images of a rectangle. Both kinds begin with the left mask of x1 and
// the right mask of x2, then hold the inner byte columns row after row,
// then the left edge column, then the right edge column. The one-plane
// image (the screen save, one block a plane) has one byte a row and
// column; the four-plane image (the mouse cursor's save-under) has four,
// planes 3, 2, 1, 0.
#include "libs/hangul/masks.h"
#include "libs/hangul/vga.h"
#include "pc/facts/vga_regs.h"

namespace hangul {

namespace gc = pc::vga::gc;

namespace {
u16 offset(hlib& h, i16 b, i16 y) {
    return u16(y * h.st.line_bytes + b);
}

struct Layout {
    i16 b1, b2; // edge byte columns
    i16 rows;
    bool inner() const { return b2 - b1 >= 2; }
    // A rectangle inside one byte column keeps that column once, under both
    // masks, so the image is as long as its size says.
    bool single() const { return b1 == b2; }
};
Layout layout(i16 x1, i16 y1, i16 x2, i16 y2) {
    return {i16(x1 / 8), i16(x2 / 8), i16(y2 - y1 + 1)};
}

// Copies bytes b1..b2 of each line y1..y1+rows-1 of the planes in `order`
// into the buffer at `at`; returns the next buffer offset.
u16 get_rows(hlib& h, i16 b1, i16 b2, i16 y1, i16 rows, far_ptr<u8> buf, u16 at,
             std::initializer_list<int> order) {
    auto m = h_vga_mem(h);
    for (int r = 0; r < rows; ++r)
        for (int p : order) {
            h_vga_gc(h, gc::read_map, u8(p));
            if (b2 >= b1) {
                const u16 n = u16(b2 - b1 + 1);
                h.crt._fmemmove(buf + at, m + offset(h, b1, i16(y1 + r)), n);
                at = u16(at + n);
            }
        }
    return at;
}

// The opposite: the planes of each map-mask value in `order`; every byte
// is read first so that the latches keep the pixels outside the bit mask.
u16 put_rows(hlib& h, i16 b1, i16 b2, i16 y1, i16 rows, far_ptr<u8> buf, u16 at,
             std::initializer_list<u8> order) {
    auto m = h_vga_mem(h);
    for (int r = 0; r < rows; ++r)
        for (u8 map : order) {
            h_vga_map_mask(h, map);
            for (int b = b1; b <= b2; ++b) {
                const u16 off = offset(h, b, i16(y1 + r));
                (void)u8(m[off]);
                m[off] = buf[at++];
            }
        }
    return at;
}
} // namespace

u16 h_vga_image_size(hlib&, i16 x1, i16 y1, i16 x2, i16 y2) {
    return u16((y2 - y1 + 1) * (x2 / 8 - x1 / 8 + 1) + 2);
}

void h_vga_get_plane_image(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> buf, int plane) {
    const Layout l = layout(x1, y1, x2, y2);
    buf[0] = h_mask_left(x1);
    buf[1] = h_mask_right(x2);
    u16 at = 2;
    if (l.inner()) at = get_rows(h, i16(l.b1 + 1), i16(l.b2 - 1), y1, l.rows, buf, at, {plane});
    at = get_rows(h, l.b1, l.b1, y1, l.rows, buf, at, {plane});
    if (!l.single()) get_rows(h, l.b2, l.b2, y1, l.rows, buf, at, {plane});
    h_vga_gc(h, gc::read_map, 0x0F);
}

void h_vga_put_plane_image(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> buf, u8 map) {
    const Layout l = layout(x1, y1, x2, y2);
    const u8 lm = buf[0], rm = buf[1];
    u16 at = 2;
    if (l.inner()) at = put_rows(h, i16(l.b1 + 1), i16(l.b2 - 1), y1, l.rows, buf, at, {map});
    h_vga_gc(h, gc::bit_mask, l.single() ? u8(lm & rm) : lm);
    at = put_rows(h, l.b1, l.b1, y1, l.rows, buf, at, {map});
    if (!l.single()) {
        h_vga_gc(h, gc::bit_mask, rm);
        put_rows(h, l.b2, l.b2, y1, l.rows, buf, at, {map});
    }
    h_vga_gc(h, gc::bit_mask, 0xFF);
    h_vga_map_mask(h, 0x0F);
}

void h_vga_get_image(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> buf) {
    const Layout l = layout(x1, y1, x2, y2);
    buf[0] = h_mask_left(x1);
    buf[1] = h_mask_right(x2);
    u16 at = 2;
    if (l.inner())
        at = get_rows(h, i16(l.b1 + 1), i16(l.b2 - 1), y1, l.rows, buf, at, {3, 2, 1, 0});
    at = get_rows(h, l.b1, l.b1, y1, l.rows, buf, at, {3, 2, 1, 0});
    get_rows(h, l.b2, l.b2, y1, l.rows, buf, at, {3, 2, 1, 0});
}

void h_vga_put_image(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<u8> buf) {
    const Layout l = layout(x1, y1, x2, y2);
    u16 at = 2;
    if (l.inner())
        at = put_rows(h, i16(l.b1 + 1), i16(l.b2 - 1), y1, l.rows, buf, at, {8, 4, 2, 1});
    // The edge masks; a rectangle inside one byte column holds that column
    // twice, and both copies go back under both masks, so that no pixel
    // outside x1..x2 is put back.
    u8 lm = buf[0], rm = buf[1];
    if (l.single()) lm = rm = u8(lm & rm);
    // The mask goes to the bit mask register as two byte writes.
    h.crt.outportb(pc::vga::port::gc_index, gc::bit_mask);
    h.crt.outportb(pc::vga::port::gc_data, lm);
    at = put_rows(h, l.b1, l.b1, y1, l.rows, buf, at, {8, 4, 2, 1});
    h.crt.outportb(pc::vga::port::gc_index, gc::bit_mask);
    h.crt.outportb(pc::vga::port::gc_data, rm);
    put_rows(h, l.b2, l.b2, y1, l.rows, buf, at, {8, 4, 2, 1});
    h_vga_gc(h, gc::bit_mask, 0xFF);
    // The rows leave the map mask on plane 0; all four planes again.
    h_vga_map_mask(h, 0x0F);
}

} // namespace hangul
