// Code page 437, the PC's character set, as Unicode: what each character
// byte of the text page looks like.
#pragma once
#include "pc/base/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace pc::front {

char32_t cp437_to_unicode(u8 c);
// The character byte whose glyph is `u` (printable ASCII stands for itself);
// nullopt when code page 437 has no such glyph.
std::optional<u8> cp437_from_unicode(char32_t u);
// The UTF-8 form of the glyph of `c` (NUL shows as a blank), and the same
// appended to `out`.
std::string_view cp437_utf8(u8 c);
void append_utf8(std::string& out, u8 c);

} // namespace pc::front
