// Framed shapes in graphics mode: one-pixel outlines, bevelled boxes drawn
// from the table of frame styles, and the window frame with its title bar,
// two title boxes and client area.
//
// A window laid out from its corners (x1, y1)-(x2, y2):
//   y1 .. y1+32   top band; title boxes at x1+8..x1+24 and x2-24..x2-8,
//                 title bar between them, all at y1+8..y1+28
//   y1+32 ..      client box (x1+12, y1+32)-(x2-12, y2-12); H_WINCLS fills
//                 (x1+13, y1+33)-(x2-13, y2-13), inside its line
//   the inner bevel runs 8 pixels inside the outer one.
#pragma once
#include "libs/hangul/hlib.h"

namespace hangul {

constexpr i16 style_count = 20;
// The preset styles the library itself draws with.
namespace style {
constexpr i16 client = 0, window = 2, sunken = 3, title_bar = 4, button_up = 5, button_down = 6;
}

// `h_label_rec` in fixed memory: the text (far pointer to a private copy),
// width, height, then frame style, title colour, bar colour, client style.
// Buttons use the same layout with their own four words.
constexpr u16 label_rec_size = 16;
namespace label {
constexpr u16 text = 0, width = 4, height = 6, frame_style = 8, title_fg = 10, title_bar = 12,
              client_style = 14;
}

// A list of lines is a run of far pointers ended by an empty text (or a
// null pointer): an empty line cannot stand inside it.
using h_lines = const far_ptr<char>*;

// The width of a byte of text in units of 8 pixels at the glyph width
// factor w: 2^(w-1).
inline u16 h_byte_units(hlib& h) {
    return u16(1u << (h.fx.width_factor - 1));
}

h_style_rec& h_style(hlib& h, i16 index);
i16 h_style_add(hlib& h, i16 fill, i16 light, i16 dark, i16 thickness);

u16 h_title_fg(hlib& h);
u16 h_set_title_fg(hlib& h, u16 c);
u16 h_title_bar(hlib& h);
u16 h_set_title_bar(hlib& h, u16 c);
u16 h_client_style(hlib& h);
u16 h_set_client_style(hlib& h, u16 s);
u16 h_frame_style(hlib& h);
u16 h_set_frame_style(hlib& h, u16 s);
u16 h_client_fill(hlib& h);
u16 h_set_client_fill(hlib& h, u16 on);

void h_frame_rect(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, u16 colour);
void h_bevel_box(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, const h_style_rec& s, bool fill);

// Null when fixed memory is exhausted (nothing is drawn then).
far_ptr<u8> h_label_new(hlib& h, far_ptr<char> title, u16 frame, u16 title_fg, u16 bar, u16 client,
                        i16 width, i16 height);
void h_label_free(hlib& h, far_ptr<u8> rec);
i16 h_label_word(hlib& h, far_ptr<u8> rec, u16 at);
far_ptr<char> h_label_text(hlib& h, far_ptr<u8> rec);

void h_draw_frame(hlib& h, far_ptr<u8> rec, i16 x1, i16 y1);
void h_window_draw(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<char> title, h_lines lines);
void h_window_open(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, far_ptr<char> title);

void H_BORDER(hlib& h);
void H_WINDOW(hlib& h);
void H_WINCLS(hlib& h);
void H_TCOLOR(hlib& h);
void H_GETTCOLO(hlib& h);
void H_NEWSTYLE(hlib& h);
void H_GETSTYLE(hlib& h);
void H_SETSTYLE(hlib& h);

} // namespace hangul
