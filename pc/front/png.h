// PNG snapshots: 8-bit RGB pictures, deflated with zlib.
#pragma once
#include "pc/front/image.h"
#include "pc/dev/video.h"

#include <string>
#include <vector>

namespace pc::front {

// Writes `pixels` (width x height, row by row, 0xRRGGBB) as a PNG file;
// returns an error text, empty on success. A failed write leaves no file.
std::string write_png_rgb(const std::string& path, int width, int height, const std::vector<u32>& pixels);
std::string write_png(const Image& img, const std::string& path);

// Writes the text page as a 640x400 picture; returns an error text, empty on
// success.
std::string write_png(const Video& v, const std::string& path);

} // namespace pc::front
