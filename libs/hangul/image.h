// 16-colour pictures drawn pixel by pixel through the driver: image files,
// the four title-box marks, both converted to black and white on the
// Hercules adapter.
#pragma once
#include "libs/hangul/hlib.h"

#include <string>

namespace hangul {

// `h_image_rec` in fixed memory: width in units of 8 pixels (16-bit),
// height in rows (16-bit), far pointer to the pixels (two a byte, the left
// one in the high nibble, row after row).
constexpr u16 image_rec_size = 8;
// Bytes 31 and 32 of an image file: width units and height; the pixels
// start at 33.
constexpr long image_width_at = 31, image_height_at = 32, image_pixels_at = 33;

extern const u8 img_map_normal[16];
extern const u8 img_map_swap[16];
extern const u8 mono_bright[16];
constexpr u8 mono_threshold = 32;

u16 h_image_width_units(hlib& h, far_ptr<u8> img);
u16 h_image_height(hlib& h, far_ptr<u8> img);
far_ptr<u8> h_image_pixels(hlib& h, far_ptr<u8> img);
inline u32 h_image_index(u16 width_units, u16 j, u16 i) {
    return j + u32(i) * width_units * 4;
}

// The file's picture, or null when it cannot be opened or does not fit
// one 64 KiB block.
far_ptr<u8> h_image_load(hlib& h, const std::string& name);
using image_builder = void (*)(hlib&, far_ptr<u8> img);
far_ptr<u8> h_image_build(hlib& h, image_builder build);
void h_image_draw(hlib& h, far_ptr<u8> img, i16 x, i16 y, bool normal);
// Frees the pixels, not the record.
void h_image_free(hlib& h, far_ptr<u8> img);
void h_mono_convert(hlib& h, far_ptr<u8> img);

void h_draw_mark1(hlib& h, i16 x, i16 y);
void h_draw_mark2(hlib& h, i16 x, i16 y);
void h_draw_mark3(hlib& h, i16 x, i16 y);
void h_draw_mark4(hlib& h, i16 x, i16 y);

void H_MARKINIT(hlib& h);
void H_MARKEND(hlib& h);
void H_PUTIMAGE(hlib& h);
void H_IMGDIM(hlib& h);

} // namespace hangul
