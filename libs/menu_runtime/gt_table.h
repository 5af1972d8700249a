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

    bool on() const { return active && active(); }
};

} // namespace rt
