// The functions the shell calls by name for text: output at a cell or pixel
// position, the text position, the escapes, scrolling, the two-byte
// position test, the scale factors and the glyph files.
#pragma once
#include "libs/hangul/hlib.h"

namespace hangul {

void _H_SAY(hlib& h);
void _H_SAYPUTX(hlib& h);
void H_SCROLL(hlib& h);
void H_SETXY(hlib& h);
void H_GETX(hlib& h);
void H_GETY(hlib& h);
void H_ATTRINIT(hlib& h);
void H_ATTROFF(hlib& h);
void H_ATTRON(hlib& h);
void H_HANGULCH(hlib& h);
void H_SETPOS(hlib& h);
void H_GETCOL(hlib& h);
void H_GETROW(hlib& h);
void H_HANPOS(hlib& h);
void H_HANPOS2(hlib& h);

void F_HANJA(hlib& h);
void F_HANJAEND(hlib& h);
void F_GRAPH(hlib& h);
void F_GRAPHEND(hlib& h);
void H_GETSIZE(hlib& h);
void H_SETSIZE(hlib& h);

} // namespace hangul
