// Pixel masks of a byte column, shared by both adapters: bit 7 is the
// leftmost pixel of a byte.
#pragma once
#include "hangul/state.h"

namespace hangul {

// The pixels from x to the end of its byte.
inline u8 h_mask_left(i16 x) { return u8(0xFF >> (x & 7)); }
// The pixels from the start of its byte up to x.
inline u8 h_mask_right(i16 x) { return u8(0xFF << (7 - (x & 7))); }
inline u8 h_mask_bit(i16 x) { return u8(0x80 >> (x & 7)); }
inline u8 h_rotate_right(u8 v, int s) { return s ? u8(v >> s | v << (8 - s)) : v; }
inline u8 h_rotate_left(u8 v, int s) { return s ? u8(v << s | v >> (8 - s)) : v; }

} // namespace hangul
