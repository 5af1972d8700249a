// The colour text display: the 80x25 page at B800:0000, the hardware cursor
// and the blink/intensity switch. The page is plain memory; programs write it
// through far pointers and the front ends read it from here.
#pragma once
#include "pc/memory.h"

namespace pc {

struct Cell {
    u8 ch, attr;
};

class Video final {
  public:
    static constexpr u16 text_segment = 0xB800;
    static constexpr int columns = 80, rows = 25;
    static constexpr u32 page_bytes = columns * rows * 2;

    explicit Video(Memory& m) : m_(m) {}

    // BIOS mode set: text modes 2 and 3 clear the page to grey blanks, home
    // the cursor and turn blinking on.
    void set_mode(u8 mode);
    u8 mode() const;

    int cursor_row() const;
    int cursor_col() const;
    void set_cursor(int row, int col);
    u16 cursor_shape() const;
    void set_cursor_shape(u16 shape);
    // Hidden when the start line has bit 5 set (the BIOS "no cursor" shape).
    bool cursor_visible() const { return (cursor_shape() & 0x2000) == 0; }

    // Attribute bit 7: blinking foreground (true) or bright background (false).
    bool blink() const { return blink_; }
    void set_blink(bool on);

    Cell cell(int row, int col) const;
    void put(int row, int col, Cell c);
    const u8* page() const { return m_.ram(Memory::linear(text_segment, 0)); }

    // BIOS scroll of a window (INT 10h 06h/07h): `lines` 0 blanks it all.
    void scroll_up(int top, int left, int bottom, int right, int lines, u8 attr);
    void scroll_down(int top, int left, int bottom, int right, int lines, u8 attr);

    // BIOS teletype (INT 10h 0Eh) of one character, bell excluded: CR, LF and
    // BS move the cursor, others are written keeping the cell's attribute;
    // the line wraps at column 80 and the page scrolls at row 25.
    void teletype(u8 ch);

  private:
    Memory& m_;
    bool blink_ = true;
};

} // namespace pc
