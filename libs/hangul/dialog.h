// The two ready-made dialogs: message windows (a window centred on the
// screen and sized to its lines, waiting for a key or a title-box click)
// and button dialogs (a bevelled panel with lines, an etched separator and
// a row of buttons chosen with Tab, the arrows, Enter or a click).
//
// Sizes follow the glyph scale factors: a byte of text is 8·fw pixels
// wide (fw = 2^(w-1)), a line 16·h pixels high.
#pragma once
#include "libs/hangul/frame.h"

#include <array>

namespace hangul {

// The list limits of the callable functions; longer arrays give their
// first lines and buttons only.
constexpr int msg_max_lines = 24, button_max_lines = 5, button_max = 14;

// A line list read from a shell array, ended by an empty text.
template <int N> struct h_line_list {
    std::array<far_ptr<char>, N + 1> at{};
    int count = 0;
    h_lines lines() const { return at.data(); }
};
// Elements 1.. of array parameter n, up to N of them; a non-string
// element reads as an empty text and so ends the list.
template <int N> h_line_list<N> h_lines_from(hlib& h, int n) {
    h_line_list<N> out;
    const int len = (h.rt.rt_param_type(n) & rt::type::array) ? h.rt.rt_array_len(n) : 0;
    for (int i = 1; i <= len && out.count < N; ++i) {
        const far_ptr<char> s = h.rt.rt_param_str(n, i);
        if (!s || !s[0]) break;
        out.at[std::size_t(out.count++)] = s;
    }
    return out;
}

int h_lines_count(h_lines lines);
i16 h_lines_height(hlib& h, h_lines lines);
i16 h_lines_width(hlib& h, h_lines lines);

void h_msgwin_rect(hlib& h, h_lines lines, i16& x1, i16& y1, i16& x2, i16& y2);
void h_msgwin_open(hlib& h, far_ptr<char> title, h_lines lines);

// state 1: at rest; any other: pressed.
void h_draw_button(hlib& h, i16 x, i16 y, far_ptr<char> label, u16 state);
void h_draw_button_obj(hlib& h, far_ptr<u8> rec, i16 x, i16 y, u16 state);
far_ptr<u8> h_label_new2(hlib& h, far_ptr<char> label);
void h_label_free2(hlib& h, far_ptr<u8> rec);

// The chosen button from 0, or -1 for Esc (and for a dialog without
// buttons, which only Enter or Esc ends).
i16 h_button_dialog(hlib& h, i16 x1, i16 y1, i16 x2, i16 y2, h_lines lines, h_lines buttons,
                    bool save);
i16 h_button_centered(hlib& h, h_lines lines, h_lines buttons, bool save);

void H_WINSAY(hlib& h);
void H_WINSIZE(hlib& h);
void _H_BUTTON(hlib& h);

} // namespace hangul
