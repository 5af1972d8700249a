/*
 * Pictures live as an 8-byte record plus a separate pixel block, both taken from the run time's
 * allocator, so each picture has two blocks to free. Loading from a file and building from the
 * character patterns end in the same record, are reduced to black and white when herc_flag is set,
 * and are then drawn by one routine. A null pixel pointer in the record means there is nothing to
 * draw, convert or free. The mark slots in the state object are filled by H_MARKINIT and emptied
 * by H_MARKEND, and marks are drawn only between the two.
 */
#include "libs/hangul/image.h"

#include "libs/hangul/save.h"
#include "libs/hangul/video.h"

#include <vector>

namespace hangul {

const u8 img_map_normal[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// Exchanges the two halves of the palette, which flips bit 3 of the colour: 7 becomes 15 and 15
// becomes 7.
const u8 img_map_swap[16] = {8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7};
// Brightness of each colour, compared with mono_threshold (32): colours 7 and 10 to 15 reach it
// and turn white, the rest turn black.
const u8 mono_bright[16] = {0, 4, 24, 29, 12, 17, 24, 42, 21, 25, 45, 50, 33, 38, 58, 63};

namespace {
constexpr u16 mark_units = 2, mark_rows = 20;
constexpr int seek_set = 0;

// The marks, 16 pixels a row: X colour 15, o colour 7, . colour 0.
constexpr const char* raised[mark_rows] = {
    "XXXXXXXXXXXXXXX.", "XXXXXXXXXXXXXX..", "XXoooooooooooo..", "XXoXXXXXXXXX.o..",
    "XXoXXXXXXXX..o..", "XXoXXoooooo..o..", "XXoXXoooooo..o..", "XXoXXoooooo..o..",
    "XXoXXoooooo..o..", "XXoXXoooooo..o..", "XXoXXoooooo..o..", "XXoXXoooooo..o..",
    "XXoXXoooooo..o..", "XXoXXoooooo..o..", "XXoXXoooooo..o..", "XXoX.........o..",
    "XXo..........o..", "XXoooooooooooo..", "X...............", "................",
};
constexpr const char* pressed[mark_rows] = {
    "................", "...............X", "..ooooooooooooXX", "..o..........oXX",
    "..o.........XoXX", "..o..ooooooXXoXX", "..o..ooooooXXoXX", "..o..ooooooXXoXX",
    "..o..ooooooXXoXX", "..o..ooooooXXoXX", "..o..ooooooXXoXX", "..o..ooooooXXoXX",
    "..o..ooooooXXoXX", "..o..ooooooXXoXX", "..o..ooooooXXoXX", "..o..XXXXXXXXoXX",
    "..o.XXXXXXXXXoXX", "..ooooooooooooXX", "..XXXXXXXXXXXXXX", ".XXXXXXXXXXXXXXX",
};

u8 mark_colour(char c) {
    return c == 'X' ? 15 : c == 'o' ? 7 : 0;
}

void set_header(hlib& h, far_ptr<u8> img, u16 units, u16 rows, far_ptr<u8> pixels) {
    auto w = h.crt.MK_FP<u16>(img.seg(), img.off());
    w[0] = units;
    w[1] = rows;
    h_store_far(img + 4, pixels);
}

// Packs two pattern characters into each byte, the left one in the high nibble: "oX" gives 0x7F. A
// mark takes 2 * 4 * 20 = 160 bytes.
void build_mark(hlib& h, far_ptr<u8> img, const char* const (&rows)[mark_rows]) {
    const u16 bytes = mark_units * 4 * mark_rows;
    const far_ptr<u8> px = h.rt.rt_mem_alloc(bytes);
    // Written before the null test, so that a failed allocation still leaves a null pixel pointer
    // in the record for later routines to find.
    set_header(h, img, mark_units, mark_rows, px);
    if (!px) return;
    for (u16 i = 0; i < mark_rows; ++i)
        for (u16 j = 0; j < mark_units * 4; ++j)
            px[h_image_index(mark_units, j, i)] =
                u8(mark_colour(rows[i][2 * j]) << 4 | mark_colour(rows[i][2 * j + 1]));
}
void h_mark1_image(hlib& h, far_ptr<u8> img) {
    build_mark(h, img, raised);
}
void h_mark2_image(hlib& h, far_ptr<u8> img) {
    build_mark(h, img, pressed);
}
void h_mark3_image(hlib& h, far_ptr<u8> img) {
    build_mark(h, img, raised);
}
void h_mark4_image(hlib& h, far_ptr<u8> img) {
    build_mark(h, img, pressed);
}

// The slot is tested as well as the flag, because H_MARKINIT sets the flag even when a record
// could not be allocated.
void draw_mark(hlib& h, int n, i16 x, i16 y) {
    if (h.text.marks_on && h.st.mark_img[n]) h_image_draw(h, h.st.mark_img[n], x, y, true);
}

// A string parameter as a host string; empty when it is not one.
std::string param_name(hlib& h, int n) {
    const u16 len = h.rt.rt_param_strlen(n);
    const far_ptr<char> s = h.rt.rt_param_str(n);
    std::string out;
    if (!s) return out;
    for (u16 i = 0; i < len && s[i]; ++i)
        out += char(s[i]);
    return out;
}
} // namespace

u16 h_image_width_units(hlib& h, far_ptr<u8> img) {
    return h.crt.MK_FP<u16>(img.seg(), img.off())[0];
}
u16 h_image_height(hlib& h, far_ptr<u8> img) {
    return h.crt.MK_FP<u16>(img.seg(), img.off())[1];
}
far_ptr<u8> h_image_pixels(hlib& h, far_ptr<u8> img) {
    return h_load_far(h, img + 4);
}

far_ptr<u8> h_image_load(hlib& h, const std::string& name) {
    auto* f = h.crt.fopen(name.c_str(), "rb");
    if (!f) return {};
    u8 head[image_pixels_at] = {};
    const std::size_t got = h.crt.fread(head, 1, sizeof head, f);
    // Each byte counts only if the read reached it; a file cut off before it gives 0, hence an
    // empty picture.
    const u16 units = got > image_width_at ? head[image_width_at] : 0;
    const u16 rows = got > image_height_at ? head[image_height_at] : 0;
    // Computed in 32 bits because two byte-sized dimensions can pass 65535: 80 units by 204 rows
    // is 65280 and fits, 205 rows is 65600 and is refused.
    const u32 size = u32(units) * rows * 4;
    // A picture larger than one block does not fit the 16-bit size: the
    // file is refused rather than read into a block cut short.
    const far_ptr<u8> img = size <= 0xFFFF ? h.rt.rt_mem_alloc(image_rec_size) : far_ptr<u8>{};
    if (!img) {
        h.crt.fclose(f);
        return {};
    }
    const far_ptr<u8> px = size ? h.rt.rt_mem_alloc(size) : far_ptr<u8>{};
    // Without pixels the dimensions are zeroed too, so the caller gets a valid record of an empty
    // picture, not null.
    set_header(h, img, px ? units : 0, px ? rows : 0, px);
    if (px) {
        std::vector<u8> bytes(size, 0); // a short file leaves the rest black
        h.crt.fseek(f, image_pixels_at, seek_set);
        h.crt.fread(bytes.data(), 1, bytes.size(), f);
        for (u32 i = 0; i < size; ++i)
            px[long(i)] = bytes[i];
    }
    h.crt.fclose(f);
    if (h.herc_flag) h_mono_convert(h, img);
    return img;
}

// The builder must fill in the whole header, since the conversion reads it straight afterwards.
far_ptr<u8> h_image_build(hlib& h, image_builder build) {
    const far_ptr<u8> img = h.rt.rt_mem_alloc(image_rec_size);
    if (!img) return {};
    build(h, img);
    if (h.herc_flag) h_mono_convert(h, img);
    return img;
}

void h_image_draw(hlib& h, far_ptr<u8> img, i16 x, i16 y, bool normal) {
    const u16 units = h_image_width_units(h, img), rows = h_image_height(h, img);
    const far_ptr<u8> px = h_image_pixels(h, img);
    if (!px) return;
    const u8* map = normal ? img_map_normal : img_map_swap;
    for (u16 i = 0; i < rows; ++i)
        for (u16 j = 0; j < units * 4; ++j) {
            const u8 b = px[long(h_image_index(units, j, i))];
            h_put_pixel(h, i16(x + 2 * j), i16(y + i), map[b >> 4]);
            h_put_pixel(h, i16(x + 2 * j + 1), i16(y + i), map[b & 0x0F]);
        }
}

// Must run before the record itself is freed, as the pixel pointer is read from it. Clearing that
// pointer makes a repeated call on the same record find nothing to free.
void h_image_free(hlib& h, far_ptr<u8> img) {
    if (const far_ptr<u8> px = h_image_pixels(h, img)) h.rt.rt_mem_free(px);
    h_store_far(img + 4, {});
}

// Works in place on both nibbles: 0x79 becomes 0xF0, as 7 has brightness 42 and 9 has 25.
// Converting twice changes nothing, since 0 and 15 map to themselves.
void h_mono_convert(hlib& h, far_ptr<u8> img) {
    const u32 size = u32(h_image_width_units(h, img)) * 4 * h_image_height(h, img);
    const far_ptr<u8> px = h_image_pixels(h, img);
    if (!px) return;
    const auto mono = [](u8 c) { return mono_bright[c] >= mono_threshold ? u8(15) : u8(0); };
    for (u32 i = 0; i < size; ++i) {
        const u8 b = px[long(i)];
        px[long(i)] = u8(mono(b >> 4) << 4 | mono(b & 0x0F));
    }
}

void h_draw_mark1(hlib& h, i16 x, i16 y) {
    draw_mark(h, 0, x, y);
}
void h_draw_mark2(hlib& h, i16 x, i16 y) {
    draw_mark(h, 1, x, y);
}
void h_draw_mark3(hlib& h, i16 x, i16 y) {
    draw_mark(h, 2, x, y);
}
void h_draw_mark4(hlib& h, i16 x, i16 y) {
    draw_mark(h, 3, x, y);
}

void H_MARKINIT(hlib& h) {
    static constexpr image_builder builders[4] = {h_mark1_image, h_mark2_image, h_mark3_image,
                                                  h_mark4_image};
    // The order of the builders fixes the slot numbers that h_draw_mark1 to h_draw_mark4 use.
    // Marks with the same pattern still get their own blocks, so H_MARKEND can free each slot
    // separately.
    for (int n = 0; n < 4; ++n)
        h.st.mark_img[n] = h_image_build(h, builders[n]);
    h.text.marks_on = 1;
}

void H_MARKEND(hlib& h) {
    for (auto& img : h.st.mark_img) {
        if (!img) continue;
        h_image_free(h, img);
        h.rt.rt_mem_free(img);
        img = {};
    }
    h.text.marks_on = 0;
}

// Reads the file anew on each call and keeps nothing afterwards. Without a logical fourth
// parameter the colours are drawn unchanged.
void H_PUTIMAGE(hlib& h) {
    const bool normal = (h.rt.rt_param_type(4) & rt::type::logical) ? h.rt.rt_param_bool(4) : true;
    const far_ptr<u8> img = h_image_load(h, param_name(h, 3));
    if (!img) return;
    h_image_draw(h, img, h.rt.rt_param_num(1), h.rt.rt_param_num(2), normal);
    h_image_free(h, img);
    h.rt.rt_mem_free(img);
}

void H_IMGDIM(hlib& h) {
    auto* f = h.crt.fopen(param_name(h, 1).c_str(), "rb");
    if (!f) return;
    u8 head[image_pixels_at] = {};
    const std::size_t got = h.crt.fread(head, 1, sizeof head, f);
    h.crt.fclose(f);
    // A file too short to hold the two bytes stores nothing.
    if (got <= image_height_at) return;
    // The file holds the width in units of 8 pixels, so a byte of 80 is reported as 640.
    h.rt.rt_store_num(long(head[image_width_at]) * 8, 2);
    h.rt.rt_store_num(head[image_height_at], 3);
}

} // namespace hangul
