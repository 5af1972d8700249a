// PNG snapshots: 8-bit RGB pictures, deflated with zlib.
#pragma once
#include "pc/front/image.h"
#include "pc/dev/video.h"

#include <string>
#include <vector>

namespace pc::front {

// A PNG file's bytes for `pixels` (width x height, row by row, each row
// `stride` pixels apart, 0xRRGGBB), deflated at zlib's `level` (1 fast ...
// 9 small); empty when the size is out of range or memory runs out.
std::vector<u8> png_bytes(int width, int height, const u32* pixels, std::size_t stride, int level);

// Writes `pixels` (width x height, row by row, 0xRRGGBB) as a PNG file;
// returns an error text, empty on success. A failed write leaves no file.
std::string write_png_rgb(const std::string& path, int width, int height, const std::vector<u32>& pixels);
std::string write_png(const Image& img, const std::string& path);

// Writes the text page as a 640x400 picture; returns an error text, empty on
// success.
std::string write_png(const Video& v, const std::string& path);

} // namespace pc::front
