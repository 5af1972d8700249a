// The library's functions that the shell calls by name: the video state's
// functions. Each reads its parameters and sets its result through the
// shell's run time.
#pragma once
#include "libs/hangul/hlib.h"

namespace hangul {

void H_GRPMODE(hlib& h);
void H_GRPINIT(hlib& h);
void H_OUTINIT(hlib& h);
void H_TEXTMODE(hlib& h);
void H_SETRGB(hlib& h);
void H_GETRGB(hlib& h);
void H_F1COLOR(hlib& h);
void H_B1COLOR(hlib& h);
void H_F2COLOR(hlib& h);
void H_B2COLOR(hlib& h);
void H_SETPAGE(hlib& h);
void H_IMGSIZE4(hlib& h);
void H_X1(hlib& h);
void H_Y1(hlib& h);
void H_X2(hlib& h);
void H_Y2(hlib& h);
void H_WINX1(hlib& h);
void H_WINY1(hlib& h);
void H_WINX2(hlib& h);
void H_WINY2(hlib& h);
void H_SCRLEFT(hlib& h);
void H_SCRRIGHT(hlib& h);

// Enters every callable function of the library into the run time's
// symbol table.
void h_define_calls(hlib& h);

} // namespace hangul
