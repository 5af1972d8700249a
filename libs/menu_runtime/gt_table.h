// The terminal's back end: the entries behind the run time's console
// functions. A display library fills them and says when they are in charge
// (its graphics mode); otherwise the console functions use the text screen.
// Rows and columns are 16-bit signed, as the entries take them.
#pragma once
#include "pc/base/memory.h"

#include <functional>

namespace rt {

using pc::i16;
using pc::u16;
using pc::u8;

struct Terminal {
    std::function<bool()> active; // the entries draw now
    std::function<i16()> is_color, max_row, max_col;
    std::function<void(i16 row, i16 col)> set_pos;
    std::function<void(pc::far_ptr<i16> row, pc::far_ptr<i16> col)> get_pos;
    std::function<void(i16 row, i16 col, pc::far_ptr<char> s, u16 length)> write_at;
    std::function<void(pc::far_ptr<char> s, u16 length)> write, write_con;
    std::function<void(i16 row, i16 col, u8 ch, u16 count)> rep_char;
    std::function<void(i16 top, i16 left, i16 bottom, i16 right, i16 n)> scroll;
    std::function<void(i16 top, i16 left, i16 bottom, i16 right, i16 kind, i16 fill)> box;
    std::function<void(i16 top, i16 left, i16 bottom, i16 right)> box_plain;
    // SETCURSOR: the shape is read through get_cursor (it stores into the
    // word); a new shape goes to set_cursor, then cursor_on.
    std::function<void(pc::far_ptr<u16> shape)> get_cursor;
    std::function<void(u16 shape)> set_cursor;
    std::function<void()> cursor_on;
    // The two logical display toggles: SETBLINK and NOSNOW.
    std::function<void(bool on)> blink, flag;
    // SETCOLOR's third colour pair (the border), as its text.
    std::function<void(pc::far_ptr<char> pair)> third_pair;
    // SETMODE's screen size; 0 means the size is taken.
    std::function<i16(i16 rows, i16 cols)> query;

    // The display driver: the run time's own work in the text screen's
    // memory, here the area the alert box covers, kept while it stands.
    // While the entries are in charge there is no text screen to keep.
    struct Driver {
        std::function<void(i16 top, i16 left, i16 bottom, i16 right, pc::far_ptr<u8> cells)> save,
            restore;
    } driver;

    bool on() const { return active && active(); }
};

} // namespace rt
