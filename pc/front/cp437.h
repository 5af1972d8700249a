// Code page 437, the PC's character set, as Unicode: what each character
// byte of the text page looks like.
#pragma once
#include "pc/types.h"

#include <string>

namespace pc::front {

char32_t cp437_to_unicode(u8 c);
// Appends the UTF-8 form of the glyph of `c` (NUL shows as a blank).
void append_utf8(std::string& out, u8 c);

} // namespace pc::front
