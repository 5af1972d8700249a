// Figures drawn with XOR, so that drawing one twice puts the screen back:
// the rectangle outline, the cursor bar under a text cell and the full-cell
// input cursor.
#pragma once
#include "libs/hangul/hlib.h"

namespace hangul {

void h_xor_hline(hlib& h, i16 x1, i16 x2, i16 y, u8 colour);
void h_xor_vline(hlib& h, i16 x, i16 y1, i16 y2, u8 colour);
void h_xor_cell(hlib& h, i16 x, i16 y, u8 colour);

void H_XORBOX(hlib& h);
void H_CURSORXY(hlib& h);
void H_CURSORRC(hlib& h);

} // namespace hangul
