#include "libs/hangul/calls.h"

#include "libs/hangul/dialog.h"
#include "libs/hangul/font.h"
#include "libs/hangul/frame.h"
#include "libs/hangul/gt_entries.h"
#include "libs/hangul/hin.h"
#include "libs/hangul/image.h"
#include "libs/hangul/key.h"
#include "libs/hangul/mouse.h"
#include "libs/hangul/save.h"
#include "libs/hangul/text_calls.h"
#include "libs/hangul/video.h"
#include "libs/hangul/xor.h"

namespace hangul {

namespace {
using rt::type::numeric;

i16 num(hlib& h, int n) {
    return h.rt.rt_param_num(n);
}

// A colour getter and setter: the old colour as a number (the byte
// sign-extended); the new one only when exactly one parameter is passed.
void colour_call(hlib& h, u8& colour) {
    const u8 old = colour;
    if (h.rt.rt_param_count() == 1) colour = u8(num(h, 1));
    h.rt.rt_ret_num(i16(std::int8_t(old)));
}

void cell_shift(hlib& h, void (*shift)(hlib&, i16, i16, i16, i16, i16, u16)) {
    const u16 colour = (h.rt.rt_param_type(6) & numeric) ? u16(num(h, 6)) : h.con_bg;
    shift(h, num(h, 2), num(h, 1), num(h, 4), num(h, 3), num(h, 5), colour);
}
} // namespace

void H_GRPMODE(hlib& h) {
    h_video_detect(h);
    h_set_video_mode(h, 1);
}
void H_GRPINIT(hlib& h) {
    h_install_drivers(h);
}
void H_OUTINIT(hlib& h) {
    f_install_output(h);
}
void H_TEXTMODE(hlib& h) {
    h_set_video_mode(h, 0);
}

void H_SETRGB(hlib& h) {
    h_dac_set(h, num(h, 1), u8(num(h, 2)), u8(num(h, 3)), u8(num(h, 4)));
}

void H_GETRGB(hlib& h) {
    const auto words = h.rt.rt_mem_alloc(6);
    if (!words) return;
    const far_ptr<u16> rgb = h.crt.MK_FP<u16>(words.seg(), words.off());
    const i16 colour = num(h, 1);
    if (colour >= 0 && colour <= 15) {
        h_dac_get(h, colour, rgb, rgb + 1, rgb + 2);
        for (int i = 0; i < 3; ++i)
            h.rt.rt_store_num(u16(rgb[i]), 2, i + 1);
    }
    h.rt.rt_mem_free(words);
}

void H_F1COLOR(hlib& h) {
    colour_call(h, h.text_fg);
}
void H_B1COLOR(hlib& h) {
    colour_call(h, h.text_bg);
}
void H_F2COLOR(hlib& h) {
    colour_call(h, h.con_fg);
}
void H_B2COLOR(hlib& h) {
    colour_call(h, h.con_bg);
}

void H_SETPAGE(hlib& h) {
    h.rt.rt_ret_num(i16(h_planes(h)));
}

void H_IMGSIZE4(hlib& h) {
    h.rt.rt_ret_long(h_image_size(h, num(h, 1), num(h, 2), num(h, 3), num(h, 4)));
}

void H_X1(hlib& h) {
    h.rt.rt_ret_num(h_scr_x1(h));
}
void H_Y1(hlib& h) {
    h.rt.rt_ret_num(h_scr_y1(h));
}
void H_X2(hlib& h) {
    h.rt.rt_ret_num(h_scr_x2(h));
}
void H_Y2(hlib& h) {
    h.rt.rt_ret_num(h_scr_y2(h));
}
void H_WINX1(hlib& h) {
    h.rt.rt_ret_num(h_win_x1(h));
}
void H_WINY1(hlib& h) {
    h.rt.rt_ret_num(h_win_y1(h));
}
void H_WINX2(hlib& h) {
    h.rt.rt_ret_num(h_win_x2(h));
}
void H_WINY2(hlib& h) {
    h.rt.rt_ret_num(h_win_y2(h));
}

void H_SCRLEFT(hlib& h) {
    cell_shift(h, h_cscroll_left);
}
void H_SCRRIGHT(hlib& h) {
    cell_shift(h, h_cscroll_right);
}

void h_define_calls(hlib& h) {
    struct Entry {
        const char* name;
        void (*f)(hlib&);
    };
    static constexpr Entry table[] = {
        {"H_GRPMODE", H_GRPMODE},
        {"H_GRPINIT", H_GRPINIT},
        {"H_OUTINIT", H_OUTINIT},
        {"H_TEXTMODE", H_TEXTMODE},
        {"H_SETRGB", H_SETRGB},
        {"H_GETRGB", H_GETRGB},
        {"H_F1COLOR", H_F1COLOR},
        {"H_B1COLOR", H_B1COLOR},
        {"H_F2COLOR", H_F2COLOR},
        {"H_B2COLOR", H_B2COLOR},
        {"H_SETPAGE", H_SETPAGE},
        {"H_IMGSIZE4", H_IMGSIZE4},
        {"H_X1", H_X1},
        {"H_Y1", H_Y1},
        {"H_X2", H_X2},
        {"H_Y2", H_Y2},
        {"H_WINX1", H_WINX1},
        {"H_WINY1", H_WINY1},
        {"H_WINX2", H_WINX2},
        {"H_WINY2", H_WINY2},
        {"H_SCRLEFT", H_SCRLEFT},
        {"H_SCRRIGHT", H_SCRRIGHT},
        {"H_ININIT", H_ININIT},
        {"H_HANMODE", H_HANMODE},
        {"H_KBD2SET", H_KBD2SET},
        {"H_HANON", H_HANON},
        {"H_HANOFF", H_HANOFF},
        {"_H_SAVESCR", _H_SAVESCR},
        {"H_RESTSCR", H_RESTSCR},
        {"H_MARKINIT", H_MARKINIT},
        {"H_MARKEND", H_MARKEND},
        {"H_PUTIMAGE", H_PUTIMAGE},
        {"H_IMGDIM", H_IMGDIM},
        {"H_XORBOX", H_XORBOX},
        {"H_CURSORXY", H_CURSORXY},
        {"H_CURSORRC", H_CURSORRC},
        {"F_HANGODIK", F_HANGODIK},
        {"F_ENGBIG", F_ENGBIG},
        {"M_INIT", M_INIT},
        {"M_END", M_END},
        {"M_ON", M_ON},
        {"M_OFF", M_OFF},
        {"M_GET", M_GET},
        {"M_CURSOR", M_CURSOR},
        {"M_GETX", M_GETX},
        {"M_GETY", M_GETY},
        {"M_LEFT", M_LEFT},
        {"M_RIGHT", M_RIGHT},
        {"M_MIDDLE", M_MIDDLE},
        {"M_SETCOLOR", M_SETCOLOR},
        {"M_GETCOLOR", M_GETCOLOR},
        {"M_SETSHAPE", M_SETSHAPE},
        {"M_SETPOS", M_SETPOS},
        {"M_GETPOS", M_GETPOS},
        {"M_SETLIMIT", M_SETLIMIT},
        {"M_MOTION", M_MOTION},
        {"_H_GETKEY", _H_GETKEY},
        {"H_INITCODE", H_INITCODE},
        {"H_PUTKEY", H_PUTKEY},
        {"H_SHIFT", H_SHIFT},
        {"H_KEYSTEP", H_KEYSTEP},
        {"H_INCOLOR", H_INCOLOR},
        {"H_GETINCOL", H_GETINCOL},
        {"H_INATTR", H_INATTR},
        {"H_SETGTXY", H_SETGTXY},
        {"H_BORDER", H_BORDER},
        {"H_WINDOW", H_WINDOW},
        {"H_WINCLS", H_WINCLS},
        {"H_TCOLOR", H_TCOLOR},
        {"H_GETTCOLO", H_GETTCOLO},
        {"H_NEWSTYLE", H_NEWSTYLE},
        {"H_GETSTYLE", H_GETSTYLE},
        {"H_SETSTYLE", H_SETSTYLE},
        {"H_WINSAY", H_WINSAY},
        {"H_WINSIZE", H_WINSIZE},
        {"_H_BUTTON", _H_BUTTON},
        {"_H_SAY", _H_SAY},
        {"_H_SAYPUTX", _H_SAYPUTX},
        {"H_SCROLL", H_SCROLL},
        {"H_SETXY", H_SETXY},
        {"H_GETX", H_GETX},
        {"H_GETY", H_GETY},
        {"H_ATTRINIT", H_ATTRINIT},
        {"H_ATTROFF", H_ATTROFF},
        {"H_HANGULCH", H_HANGULCH},
        {"H_ATTRON", H_ATTRON},
        {"H_SETPOS", H_SETPOS},
        {"H_GETCOL", H_GETCOL},
        {"H_GETROW", H_GETROW},
        {"H_HANPOS", H_HANPOS},
        {"H_HANPOS2", H_HANPOS2},
        {"F_HANJA", F_HANJA},
        {"F_HANJAEND", F_HANJAEND},
        {"F_GRAPH", F_GRAPH},
        {"F_GRAPHEND", F_GRAPHEND},
        {"H_GETSIZE", H_GETSIZE},
        {"H_SETSIZE", H_SETSIZE},
    };
    for (const Entry& e : table)
        h.rt.define(e.name, [&h, f = e.f] { f(h); });
    h_gt_install(h);
}

} // namespace hangul
