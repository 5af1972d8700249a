// The text page as UTF-8 text, one line per row, trailing blanks cut.
#pragma once
#include "pc/dev/video.h"

#include <string>

namespace pc::front {

std::string screen_text(const Video& v);

} // namespace pc::front
