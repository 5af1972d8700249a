// PNG snapshots of the screen, drawn with the 8x16 code page 437 font.
#pragma once
#include "pc/video.h"

#include <string>

namespace pc::front {

// Writes the text page as a 640x400 picture; returns an error text, empty on
// success.
std::string write_png(const Video& v, const std::string& path);

} // namespace pc::front
