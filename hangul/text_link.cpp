// Until the text renderer is part of the library, texts are not drawn and
// the factors stay at 1 by 1.
#include "hangul/text_link.h"

namespace hangul {

void h_frame_say(hlib&, i16, i16, far_ptr<char>) {}
u16 h_scale_fw(hlib&) { return 1; }
u16 h_scale_fh(hlib&) { return 1; }
h_glyph_look h_look_note(hlib&) { return {1, 1, 1, 1}; }
void h_look_unit(hlib&) {}
void h_look_put(hlib&, const h_glyph_look&) {}

} // namespace hangul
